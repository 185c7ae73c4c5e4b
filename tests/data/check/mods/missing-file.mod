<id>
Missing file
</id>

<version>
1.0
</version>

<edit file>
Sources/Gone.pl
</edit file>

<search for>
a
</search for>
<replace>
b
</replace>


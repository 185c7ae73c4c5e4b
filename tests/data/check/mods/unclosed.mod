<id>
Unclosed
</id>

<version>
1.0
</version>

<edit file>
Sources/Subs.pl
</edit file>

<search for>
	die shift;
</search for>
<replace>
	die 'x';

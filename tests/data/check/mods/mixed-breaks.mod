<id>
Mixed line breaks
</id>

<version>
1.0
</version>

<edit file>
Sources/Mixed.pl
</edit file>

<search for>
my $total = 0;
</search for>
<replace>
my $total = 1;
</replace>


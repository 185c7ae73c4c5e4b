<id>
Tag inside a line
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
	die 'Error: ' . shift;
</replace>

<edit file>
Sources/Post.pl
</edit file>

<search for>
# html like <add after> marker
</search for>
<add after>
# the preview follows
</add after>


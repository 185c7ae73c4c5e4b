<id>
Last line
</id>

<version>
1.0
</version>

<edit file>
Sources/Subs.pl
</edit file>

<search for>
	return $text;
</search for>
<replace>
	return $text || '';
</replace>

<edit file>
Sources/Post.pl
</edit file>

<search for>
1;
</search for>
<replace>
1; # posting
</replace>


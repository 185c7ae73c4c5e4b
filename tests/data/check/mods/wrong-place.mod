<id>
Wrong place
</id>

<version>
1.0
</version>

<edit file>
Sources/Post.pl
</edit file>

<search for>
	&SavePost($board, $subject);
</search for>
<add after>
	&CountPost($board);
</add after>

<search for>
	$text = 'preview';
</search for>
<replace>
	}
</replace>


<id>
Good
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

<edit file>
Sources/Subs.pl
</edit file>

<search for>
sub Error {
</search for>
<add before>
sub CountPost {
	return 1;
}

</add before>


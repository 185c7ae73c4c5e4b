<id>
Empty line at the end
</id>

<version>
1.0
</version>

<edit file>
Sources/Post.pl
</edit file>

<search for>
	my $text = shift;

</search for>
<add after>
	$text //= '';
</add after>


# Posting of messages.
sub Post {
	my ($board, $subject) = @_;
	if ($subject eq '') {
		&Error('no subject');
	}
	&SavePost($board, $subject);
	return 1;
}

# html like <add after> marker
sub Preview {
	my $text = shift;
	if ($text) {
		$text = &FormatText($text);
	$text = 'preview';
	return $text;
}
1;
# Shared subroutines.
sub FormatText {
	my $text = shift;
	return $text;
}

sub Error {
	die shift;
}
1;

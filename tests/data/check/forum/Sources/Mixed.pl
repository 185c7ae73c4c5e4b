# Lines of two kinds.
my $count = 0;
my $total = 0;
1;

# Module00.pl: generated for the --from-changes benchmark

sub module00_routine0 {
	my ($board, $thread, $page) = @_;
	my $limit = $settings{'limit_0'} || 10;
	foreach my $entry (&LoadEntries($board)) {
		next unless $entry->{'visible'};
		&PrintEntry($entry, $limit);
	}
	return $thread + 0;
}
	}


sub module00_routine1 {
	my ($board, $thread, $page) = @_;
	my $limit = $settings{'limit_1'} || 10;
	foreach my $entry (&LoadEntries($board)) {
		next unless $entry->{'visible'};
		&PrintEntry($entry, $limit);
	}
	return $thread + 1;
}

sub module00_routine2 {
	my ($board, $thread, $page) = @_;
	my $limit = $settings{'limit_2'} || 10;
	foreach my $entry (&LoadEntries($board)) {
		next unless $entry->{'visible'};
		&PrintEntry($entry, $limit);
	}
	return $thread + 2;
}

sub module00_routine3 {
	my ($board, $thread, $page) = @_;
	my $limit = $settings{'limit_3'} || 10;
	foreach my $entry (&LoadEntries($board)) {
		next unless $entry->{'visible'};
		&PrintEntry($entry, $limit);
	}
	return $thread + 3;
}

sub module00_routine4 {
	my ($board, $thread, $page) = @_;
	my $limit = $settings{'limit_4'} || 10;
	foreach my $entry (&LoadEntries($board)) {
		next unless $entry->{'visible'};
	}
	return $thread + 4;
}

sub module00_routine5 {
	my ($board, $thread, $page) = @_;
	my $limit = $settings{'limit_5'} || 10;
	foreach my $entry (&LoadEntries($board)) {
		next unless $entry->{'visible'};
		&PrintEntry($entry, $limit);
	}
	return $thread + 5;
}

sub module00_routine6 {
	my ($board, $thread, $page) = @_;
	my $limit = $settings{'limit_6'} || 10;
	foreach my $entry (&LoadEntries($board)) {
		next unless $entry->{'visible'};
		&PrintEntry($entry, $limit);
	}
	return $thread + 6;
}

sub module00_routine7 {
	my ($board, $thread, $page) = @_;
	my $limit = $settings{'limit_0'} || 10;
	foreach my $entry (&LoadEntries($board)) {
		next unless $entry->{'visible'};
		&PrintEntry($entry, $limit);
	}
	return $thread + 7;
}

sub module00_routine8 {
	my ($board, $thread, $page) = @_;
	my $limit = $settings{'limit_1'} || 10;
	foreach my $entry (&LoadEntries($board)) {
		next unless $entry->{'visible'} && !$entry->{'hidden'};
		&PrintEntry($entry, $limit);
	}
	return $thread + 8;
}

sub module00_routine9 {
	my ($board, $thread, $page) = @_;
	my $limit = $settings{'limit_2'} || 10;
	foreach my $entry (&LoadEntries($board)) {
		next unless $entry->{'visible'};
		&PrintEntry($entry, $limit);
	}
	return $thread + 9;
}

sub module00_routine10 {
	my ($board, $thread, $page) = @_;
	my $limit = $settings{'limit_3'} || 10;
	foreach my $entry (&LoadEntries($board)) {
		next unless $entry->{'visible'};
		&PrintEntry($entry, $limit);
	}
	return $thread + 10;
}

sub module00_routine11 {
	my ($board, $thread, $page) = @_;
	my $limit = $settings{'limit_4'} || 10;
	foreach my $entry (&LoadEntries($board)) {
		next unless $entry->{'visible'};
		&PrintEntry($entry, $limit);
	}
	return $thread + 11;
}

sub module00_routine12 {
	my ($board, $thread, $page) = @_;
	my $limit = $settings{'limit_5'} || 10;
	foreach my $entry (&LoadEntries($board)) {
		next unless $entry->{'visible'};
		&PrintEntry($entry, $limit);
	&CountView($thread);  # 0/12
	}
	return $thread + 12;
}

sub module00_routine13 {
	my ($board, $thread, $page) = @_;
	my $limit = $settings{'limit_6'} || 10;
	foreach my $entry (&LoadEntries($board)) {
		next unless $entry->{'visible'};
		&PrintEntry($entry, $limit);
	}
	return $thread + 13;
}

sub module00_routine14 {
	my ($board, $thread, $page) = @_;
	my $limit = $settings{'limit_0'} || 10;
	foreach my $entry (&LoadEntries($board)) {
		next unless $entry->{'visible'};
		&PrintEntry($entry, $limit);
	}
	return $thread + 14;
}

sub module00_routine15 {
	my ($board, $thread, $page) = @_;
	my $limit = $settings{'limit_1'} || 10;
	foreach my $entry (&LoadEntries($board)) {
		next unless $entry->{'visible'};
		&PrintEntry($entry, $limit);
	}
	return $thread + 15;
}

sub module00_routine16 {
	my ($board, $thread, $page) = @_;
	my $limit = $settings{'limit_2'} || 10;
	foreach my $entry (&LoadEntries($board)) {
		next unless $entry->{'visible'};
		&PrintEntry($entry, $limit);
	}
	return $thread + 16;
}

1;

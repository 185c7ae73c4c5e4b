#!/usr/bin/perl
# The forum's main script.
require 'Sources/Post.pl';
require 'Sources/Subs.pl';
1;

#!/usr/bin/perl
# Sets the links of the help pages that pod2html made with --htmlroot=/perl-pod, all at once so that each
# link can be checked against the page it leads to. A reference to a Perl page that is made among the
# help pages links to that page ("perlhelpNAME.html"); a section it names that the page holds under a
# longer name (pod2html names "open" in perlfunc "open-FILEHANDLE-EXPR") leads to the first such section,
# one it does not hold to the page's top. Any other reference (a page or module that is not made) stays
# as its plain text, not a link that leads nowhere.
# Usage: perl HelpLinks.pl OUTDIR NAME=POD2HTML-PAGE... [NAME...]
#   NAME=FILE is a page to set the links of, written as OUTDIR/perlhelpNAME.html; a NAME alone is a page
#   made otherwise, which links may lead to.
use strict;
use warnings;

my ($outdir, @pages) = @ARGV;
die "usage: $0 OUTDIR NAME=POD2HTML-PAGE... [NAME...]\n" unless defined $outdir && @pages;

my (%made, %html, %ids);
for (@pages) {
  my ($name, $file) = split /=/, $_, 2;
  $made{$name} = 1;
  next unless defined $file;
  open(my $in, '<:raw', $file) or die "$file: $!\n";
  $html{$name} = do { local $/; <$in> };
  close $in;
  $ids{$name} = [$html{$name} =~ /\sid="([^"]*)"/g];
}

# The section of a page a link names, as the page holds it; empty for the page's top.
sub Section {
  my ($name, $fragment) = @_;
  return '' unless defined $fragment && exists $ids{$name};
  my @held = @{$ids{$name}};
  for my $id (@held) { return "#$id" if $id eq $fragment }
  for my $id (@held) { return "#$id" if index($id, "$fragment-") == 0 }
  return '';
}

for my $name (sort keys %html) {
  my $html = $html{$name};
  $html =~ s{<a href="/perl-pod/[^"]*?([^"/#]+)\.html(?:#([^"]*))?">(.*?)</a>}
            {$made{$1} ? qq(<a href="perlhelp$1.html) . Section($1, $2) . qq(">$3</a>) : $3}gse;
  # Links within the page: to the section as the page holds it, else plain text.
  $html =~ s{<a href="#([^"]*)">(.*?)</a>}
            {my $section = Section($name, $1); $section ? qq(<a href="$section">$2</a>) : $2}gse;
  $html =~ s{<a>(.*?)</a>}{$1}gs;
  my $out = "$outdir/perlhelp$name.html";
  open(my $page, '>:raw', $out) or die "$out: $!\n";
  print $page $html or die "$out: $!\n";
  close $page or die "$out: $!\n";
}

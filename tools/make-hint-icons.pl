#!/usr/bin/perl
# Draws the five 16x16 hint icons (32-bit colour with alpha, 4x4 supersampled)
# and writes them as icon files of 1150 bytes into a C++ source:
#   make-hint-icons.pl > windows/HintManagerIconData.cpp
# Storage order: information, warning, shield, error, red square.
use strict;
use warnings;

my $N = 16;
my $SUPER = 4;

sub in_circle { my ($x, $y, $cx, $cy, $r) = @_; ($x - $cx)**2 + ($y - $cy)**2 <= $r * $r }
sub in_rect { my ($x, $y, $l, $t, $r, $b) = @_; $x >= $l && $x < $r && $y >= $t && $y < $b }
sub in_round_rect {
    my ($x, $y, $l, $t, $r, $b, $rad) = @_;
    return 0 unless in_rect($x, $y, $l, $t, $r, $b);
    my $cx = $x < $l + $rad ? $l + $rad : $x > $r - $rad ? $r - $rad : $x;
    my $cy = $y < $t + $rad ? $t + $rad : $y > $b - $rad ? $b - $rad : $y;
    return in_circle($x, $y, $cx, $cy, $rad);
}
# Point inside triangle (a, b, c) by the signs of the edge functions.
sub in_triangle {
    my ($x, $y, @p) = @_;
    my ($s1, $s2, $s3) = map {
        my ($ax, $ay, $bx, $by) = @p[$_ * 2 % 6, ($_ * 2 + 1) % 6, ($_ * 2 + 2) % 6, ($_ * 2 + 3) % 6];
        ($bx - $ax) * ($y - $ay) - ($by - $ay) * ($x - $ax)
    } 0 .. 2;
    return ($s1 >= 0 && $s2 >= 0 && $s3 >= 0) || ($s1 <= 0 && $s2 <= 0 && $s3 <= 0);
}
# Distance from a point to the segment (x1, y1)-(x2, y2).
sub seg_dist {
    my ($x, $y, $x1, $y1, $x2, $y2) = @_;
    my ($dx, $dy) = ($x2 - $x1, $y2 - $y1);
    my $t = (($x - $x1) * $dx + ($y - $y1) * $dy) / ($dx * $dx + $dy * $dy);
    $t = 0 if $t < 0;
    $t = 1 if $t > 1;
    return sqrt(($x - $x1 - $t * $dx)**2 + ($y - $y1 - $t * $dy)**2);
}
sub in_cross {
    my ($x, $y, $c, $arm, $half) = @_;
    return seg_dist($x, $y, $c - $arm, $c - $arm, $c + $arm, $c + $arm) <= $half
        || seg_dist($x, $y, $c - $arm, $c + $arm, $c + $arm, $c - $arm) <= $half;
}

# Each sampler answers [r, g, b, a] for a point of the 16x16 square.
my @clear = (0, 0, 0, 0);

sub information {
    my ($x, $y) = @_;
    my $balloon = in_round_rect($x, $y, 0.5, 0.5, 15.5, 11.5, 3.5) || in_triangle($x, $y, 3, 10, 8, 10, 3.5, 15.5);
    return @clear unless $balloon;
    my $inner = in_round_rect($x, $y, 1.5, 1.5, 14.5, 10.5, 2.5) || in_triangle($x, $y, 4, 9.5, 7, 9.5, 4.3, 13.5);
    return (24, 72, 160, 255) unless $inner;
    return (255, 255, 255, 255) if in_circle($x, $y, 8, 3.2, 1.05) || in_round_rect($x, $y, 7, 5.6, 9, 9.6, 0.4);
    return (58, 128, 220, 255);
}

sub warning {
    my ($x, $y) = @_;
    return @clear unless in_triangle($x, $y, 8, 0.5, 15.6, 15, 0.4, 15);
    return (150, 100, 0, 255) unless in_triangle($x, $y, 8, 2.3, 14.2, 14.1, 1.8, 14.1);
    return (20, 20, 20, 255) if in_round_rect($x, $y, 7.1, 5, 8.9, 10.5, 0.8) || in_circle($x, $y, 8, 12.3, 1);
    return (250, 204, 30, 255);
}

sub shield {
    my ($x, $y) = @_;
    # Straight sides down to the middle, then a rounded point.
    my $half = sub { my ($w, $bottom) = @_; $y < 8 ? $w : $y < $bottom ? $w * sqrt(1 - (($y - 8) / ($bottom - 8))**2) : -1 };
    return @clear unless $y >= 0.5 && abs($x - 8) <= $half->(6.5, 15.8);
    return (30, 40, 90, 255) unless $y >= 1.5 && abs($x - 8) <= $half->(5.5, 14.6);
    my $blue = ($x < 8) == ($y < 8);
    return $blue ? (40, 90, 200, 255) : (250, 200, 30, 255);
}

sub error {
    my ($x, $y) = @_;
    return @clear unless in_circle($x, $y, 8, 8, 7.6);
    return (140, 16, 16, 255) unless in_circle($x, $y, 8, 8, 6.6);
    return (255, 255, 255, 255) if in_cross($x, $y, 8, 3.2, 1.1);
    return (220, 40, 36, 255);
}

sub red_square {
    my ($x, $y) = @_;
    return @clear unless in_round_rect($x, $y, 0.5, 0.5, 15.5, 15.5, 2);
    return (140, 16, 16, 255) unless in_round_rect($x, $y, 1.5, 1.5, 14.5, 14.5, 1.5);
    return (255, 255, 255, 255) if in_cross($x, $y, 8, 3.5, 1.1);
    return (214, 36, 30, 255);
}

# Averages the samples of each pixel (premultiplied) and answers rows of
# [b, g, r, a] from top to bottom.
sub render {
    my ($sampler) = @_;
    my @rows;
    for my $py (0 .. $N - 1) {
        my @row;
        for my $px (0 .. $N - 1) {
            my ($r, $g, $b, $a) = (0, 0, 0, 0);
            for my $sy (0 .. $SUPER - 1) {
                for my $sx (0 .. $SUPER - 1) {
                    my @c = $sampler->($px + ($sx + 0.5) / $SUPER, $py + ($sy + 0.5) / $SUPER);
                    $r += $c[0] * $c[3];
                    $g += $c[1] * $c[3];
                    $b += $c[2] * $c[3];
                    $a += $c[3];
                }
            }
            if ($a == 0) {
                push @row, [0, 0, 0, 0];
            } else {
                push @row, [map { int($_ / $a + 0.5) } $b, $g, $r];
                push @{$row[-1]}, int($a / ($SUPER * $SUPER) + 0.5);
            }
        }
        push @rows, \@row;
    }
    return \@rows;
}

# An icon file: directory, one entry, BITMAPINFOHEADER (double height),
# bottom-up BGRA pixels and the AND mask (set where fully transparent).
sub icon_file {
    my ($rows) = @_;
    my $xor = '';
    my $and = '';
    for my $y (reverse 0 .. $N - 1) {
        my $bits = 0;
        for my $x (0 .. $N - 1) {
            my $p = $rows->[$y][$x];
            $xor .= pack('C4', @$p);
            $bits |= 1 << (15 - $x) if $p->[3] == 0;
        }
        $and .= pack('n', $bits) . "\0\0";
    }
    my $image = pack('V V l v v V V l l V V', 40, $N, 2 * $N, 1, 32, 0, length($xor) + length($and), 0, 0, 0, 0)
        . $xor . $and;
    return pack('v v v', 0, 1, 1) . pack('C C C C v v V V', $N, $N, 0, 0, 1, 32, length($image), 22) . $image;
}

my @icons = (
    ['information', \&information],
    ['warning', \&warning],
    ['shield', \&shield],
    ['error', \&error],
    ['red square with a cross', \&red_square],
);

print "// Generated by tools/make-hint-icons.pl; edit the generator, not this file.\n";
print "#include \"windows/HintManagerIconData.h\"\n\n";
print "const uint8_t HintIconFiles[HintIconCount][HintIconFileSize] = {\n";
for my $icon (@icons) {
    my $file = icon_file(render($icon->[1]));
    die "bad size" unless length($file) == 1150;
    print "    // $icon->[0]\n    {\n";
    my @bytes = unpack('C*', $file);
    while (my @line = splice(@bytes, 0, 16)) {
        print "        ", join(', ', map { sprintf('0x%02x', $_) } @line), ",\n";
    }
    print "    },\n";
}
print "};\n";
print <<'CPP';

HICON CreateHintIcon(THintIconFile which)
{
    // Skip the directory (6 bytes) and its one entry (16 bytes).
    const uint8_t* image = HintIconFiles[which] + 22;
    return CreateIconFromResourceEx(const_cast<PBYTE>(image), HintIconFileSize - 22, TRUE, 0x00030000,
                                    16, 16, LR_DEFAULTCOLOR);
}
CPP

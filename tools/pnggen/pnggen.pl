#!/usr/bin/perl
# Draws the key icons of testbench and writes them as 8-bit RGBA PNG files
# (not interlaced, transparent surroundings). Plain Perl: the shapes are
# rasterised with 4x4 samples per pixel for smooth edges, and the PNG is
# written with stored (uncompressed) deflate blocks, so nothing beyond the
# interpreter is needed.
#
#   tools/pnggen/pnggen.pl OUTDIR      writes OUTDIR/stream0.png ... stream7.png
use strict;
use warnings;

my $PI = 4 * atan2(1, 1);

# ------------------------------------------------------------------ shapes
# A shape is a sub (x, y) -> true when the point, in icon units (0..32 over
# the whole image), is inside.

sub circle { my ($cx, $cy, $r) = @_;
    return sub { my ($x, $y) = @_; ($x - $cx) ** 2 + ($y - $cy) ** 2 <= $r * $r } }

sub ellipse { my ($cx, $cy, $rx, $ry) = @_;
    return sub { my ($x, $y) = @_; (($x - $cx) / $rx) ** 2 + (($y - $cy) / $ry) ** 2 <= 1 } }

sub rect { my ($x0, $y0, $x1, $y1) = @_;
    return sub { my ($x, $y) = @_; $x >= $x0 && $x <= $x1 && $y >= $y0 && $y <= $y1 } }

sub round_rect { my ($x0, $y0, $x1, $y1, $r) = @_;
    return sub { my ($x, $y) = @_;
        my $dx = $x < $x0 + $r ? $x0 + $r - $x : $x > $x1 - $r ? $x - ($x1 - $r) : 0;
        my $dy = $y < $y0 + $r ? $y0 + $r - $y : $y > $y1 - $r ? $y - ($y1 - $r) : 0;
        $x >= $x0 && $x <= $x1 && $y >= $y0 && $y <= $y1 && $dx * $dx + $dy * $dy <= $r * $r } }

sub polygon { my @p = @_;
    return sub { my ($x, $y) = @_; my $in = 0;
        for (my $i = 0, my $j = @p / 2 - 1; $i < @p / 2; $j = $i++) {
            my ($xi, $yi, $xj, $yj) = ($p[2 * $i], $p[2 * $i + 1], $p[2 * $j], $p[2 * $j + 1]);
            $in = !$in if ($yi > $y) != ($yj > $y) && $x < ($xj - $xi) * ($y - $yi) / ($yj - $yi) + $xi;
        }
        $in } }

sub seg_dist { my ($x, $y, $ax, $ay, $bx, $by) = @_;
    my ($dx, $dy) = ($bx - $ax, $by - $ay);
    my $t = (($x - $ax) * $dx + ($y - $ay) * $dy) / ($dx * $dx + $dy * $dy);
    $t = 0 if $t < 0; $t = 1 if $t > 1;
    return sqrt(($x - $ax - $t * $dx) ** 2 + ($y - $ay - $t * $dy) ** 2) }

# The outline of a closed polygon, $w wide.
sub outline { my ($w, @p) = @_;
    return sub { my ($x, $y) = @_;
        for my $i (0 .. @p / 2 - 1) {
            my $j = ($i + 1) % (@p / 2);
            return 1 if seg_dist($x, $y, @p[2 * $i, 2 * $i + 1, 2 * $j, 2 * $j + 1]) <= $w / 2;
        }
        0 } }

sub line { my ($w, $ax, $ay, $bx, $by) = @_;
    return sub { seg_dist($_[0], $_[1], $ax, $ay, $bx, $by) <= $w / 2 } }

# Ring between radii r0 and r1, from angle a0 to a1 (degrees, counter-clockwise
# on screen from three o'clock).
sub arc_band { my ($cx, $cy, $r0, $r1, $a0, $a1) = @_;
    return sub { my ($x, $y) = @_;
        my $d = sqrt(($x - $cx) ** 2 + ($y - $cy) ** 2);
        return 0 if $d < $r0 || $d > $r1;
        my $a = atan2($cy - $y, $x - $cx) * 180 / $PI;
        $a += 360 while $a < $a0;
        $a <= $a1 } }

sub gear { my ($cx, $cy, $rin, $rout, $teeth, $hole) = @_;
    return sub { my ($x, $y) = @_;
        my $d = sqrt(($x - $cx) ** 2 + ($y - $cy) ** 2);
        return 0 if $d < $hole || $d > $rout;
        return 1 if $d <= $rin;
        my $a = atan2($y - $cy, $x - $cx) / (2 * $PI) * $teeth;
        my $f = $a - int($a); $f += 1 if $f < 0;
        $f > 0.25 && $f < 0.75 } }

sub inside { my ($a, $b) = @_; return sub { $a->(@_) && $b->(@_) } }
sub minus  { my ($a, $b) = @_; return sub { $a->(@_) && !$b->(@_) } }

# ------------------------------------------------------------------ icons
# Each icon is a list of [shape, [r, g, b, a]] layers, painted in order.

my %icons;

$icons{arrow} = do {
    my @p = (4, 12, 17, 12, 17, 5, 28, 16, 17, 27, 17, 20, 4, 20);
    [ [polygon(@p), [60, 170, 60, 255]],
      [polygon(5.5, 13.5, 18.5, 13.5, 18.5, 8.5, 24, 14), [140, 220, 130, 255]],
      [outline(1.6, @p), [20, 80, 25, 255]] ];
};

$icons{door} = [
    [rect(7, 2, 25, 30), [90, 55, 30, 255]],
    [rect(9.5, 4.5, 22.5, 30), [185, 120, 60, 255]],
    [outline(1.2, 12, 7, 20, 7, 20, 15, 12, 15), [120, 75, 35, 255]],
    [outline(1.2, 12, 18, 20, 18, 20, 27, 12, 27), [120, 75, 35, 255]],
    [circle(19.5, 16.5, 1.8), [250, 210, 60, 255]],
    [rect(4, 29, 28, 31), [70, 70, 70, 255]],
];

$icons{gear} = [
    [gear(16, 16, 10, 14.5, 8, 4.5), [70, 75, 90, 255]],
    [inside(gear(16, 16, 8.8, 13.2, 8, 5.7), circle(16, 16, 13.2)), [165, 170, 185, 255]],
    [minus(circle(16, 16, 7), circle(16, 16, 5.7)), [120, 125, 140, 255]],
];

$icons{people} = [
    [circle(21, 8, 4.5), [60, 100, 190, 255]],
    [inside(ellipse(21, 24, 9, 10), rect(0, 13.5, 32, 27)), [60, 100, 190, 255]],
    [circle(12, 11, 5), [30, 30, 40, 255]],
    [circle(12, 11, 4), [240, 150, 50, 255]],
    [inside(ellipse(12, 29, 10, 12), rect(0, 17, 32, 30)), [30, 30, 40, 255]],
    [inside(ellipse(12, 29, 9, 11), rect(0, 18, 32, 30)), [240, 150, 50, 255]],
];

sub globe_layers {
    my $g = circle(16, 16, 13);
    return [
        [circle(16, 16, 14), [20, 50, 120, 255]],
        [$g, [60, 130, 220, 255]],
        [inside(polygon(7, 9, 13, 6, 16, 10, 14, 15, 16, 20, 12, 25, 9, 19, 5, 15), $g), [60, 170, 70, 255]],
        [inside(polygon(19, 8, 25, 7, 28, 13, 26, 17, 22, 15, 20, 12), $g), [60, 170, 70, 255]],
        [inside(polygon(20, 20, 26, 19, 25, 25, 21, 27), $g), [60, 170, 70, 255]],
        [inside(line(0.8, 3, 16, 29, 16), $g), [220, 235, 255, 200]],
        [inside(minus(ellipse(16, 16, 6.4, 13), ellipse(16, 16, 5.6, 12.2)), $g), [220, 235, 255, 200]],
        [circle(11, 10, 2.5), [255, 255, 255, 90]],
    ];
}
$icons{globe} = globe_layers();

$icons{folder} = [
    [polygon(3, 8, 5, 5, 13, 5, 15, 8), [170, 120, 20, 255]],
    [round_rect(3, 8, 29, 27, 1.5), [170, 120, 20, 255]],
    [round_rect(4.2, 9.2, 27.8, 25.8, 1), [240, 195, 70, 255]],
    [polygon(3, 27, 7, 13, 31, 13, 29, 27), [170, 120, 20, 255]],
    [polygon(4.5, 26, 8, 14.3, 29.3, 14.3, 28, 26), [255, 220, 110, 255]],
];

$icons{arrows} = [
    [arc_band(16, 16, 7.5, 11.5, 20, 170), [200, 60, 50, 255]],
    [polygon(0.5, 15, 10.5, 15, 5.5, 22), [200, 60, 50, 255]],
    [arc_band(16, 16, 7.5, 11.5, 200, 350), [40, 110, 200, 255]],
    [polygon(21.5, 17, 31.5, 17, 26.5, 10), [40, 110, 200, 255]],
];

# ------------------------------------------------------------------ raster

sub render {
    my ($layers, $size) = @_;
    my $scale = 32 / $size;
    my @px;
    for my $y (0 .. $size - 1) {
        for my $x (0 .. $size - 1) {
            my ($r, $g, $b, $a) = (0, 0, 0, 0);
            for my $layer (@$layers) {
                my ($shape, $c) = @$layer;
                my $n = 0;
                for my $j (0 .. 3) {
                    for my $i (0 .. 3) {
                        $n++ if $shape->(($x + ($i + 0.5) / 4) * $scale, ($y + ($j + 0.5) / 4) * $scale);
                    }
                }
                next unless $n;
                # "over" with straight (not premultiplied) alpha
                my $sa = $c->[3] / 255 * $n / 16;
                my $oa = $sa + $a * (1 - $sa);
                ($r, $g, $b) = map { ($c->[$_] * $sa + ($r, $g, $b)[$_] * $a * (1 - $sa)) / $oa } 0 .. 2;
                $a = $oa;
            }
            push @px, $a > 0 ? (map { int($_ + 0.5) } $r, $g, $b, $a * 255) : (0, 0, 0, 0);
        }
    }
    return \@px;
}

# ------------------------------------------------------------------ PNG

my @crc_table = map {
    my $c = $_;
    $c = ($c & 1) ? 0xEDB88320 ^ ($c >> 1) : $c >> 1 for 1 .. 8;
    $c } 0 .. 255;

sub crc32 { my $c = 0xFFFFFFFF;
    $c = $crc_table[($c ^ $_) & 0xFF] ^ ($c >> 8) for unpack 'C*', $_[0];
    return $c ^ 0xFFFFFFFF }

sub adler32 { my ($a, $b) = (1, 0);
    for (unpack 'C*', $_[0]) { $a = ($a + $_) % 65521; $b = ($b + $a) % 65521 }
    return ($b << 16) | $a }

sub chunk { my ($type, $data) = @_;
    return pack('N', length $data) . $type . $data . pack('N', crc32($type . $data)) }

# zlib stream of stored deflate blocks (at most 65535 bytes each).
sub zlib_stored { my ($data) = @_;
    my $out = "\x78\x01";
    my $pos = 0;
    do {
        my $len = length($data) - $pos; $len = 65535 if $len > 65535;
        my $final = $pos + $len >= length($data) ? 1 : 0;
        $out .= pack('Cvv', $final, $len, $len ^ 0xFFFF) . substr($data, $pos, $len);
        $pos += $len;
    } while ($pos < length $data);
    return $out . pack('N', adler32($data)) }

sub png { my ($px, $size) = @_;
    my $raw = '';
    for my $y (0 .. $size - 1) {
        $raw .= "\0" . pack('C*', @$px[$y * $size * 4 .. ($y + 1) * $size * 4 - 1]);
    }
    return "\x89PNG\r\n\x1a\n"
        . chunk('IHDR', pack('NNCCCCC', $size, $size, 8, 6, 0, 0, 0))
        . chunk('IDAT', zlib_stored($raw))
        . chunk('IEND', '') }

# ------------------------------------------------------------------ main

# Resource order: STREAM0 ... STREAM7 ("T", "DEMO", "1" ... "6").
my @streams = ([arrow => 32], [globe => 40], [door => 32], [gear => 32],
               [people => 32], [globe => 32], [folder => 32], [arrows => 32]);

my $dir = shift @ARGV or die "usage: $0 OUTDIR\n";
for my $i (0 .. $#streams) {
    my ($name, $size) = @{ $streams[$i] };
    my $file = "$dir/stream$i.png";
    open my $fh, '>:raw', $file or die "$file: $!\n";
    print $fh png(render($icons{$name}, $size), $size);
    close $fh;
}

"""Reference conversions of cubics into quadratic splines.

Usage: cu2qu_reference.py INPUT OUTPUT TOLERANCE...
INPUT holds one cubic per line, "x0 y0 x1 y1 x2 y2 x3 y3". For every cubic
and every tolerance, in that order, OUTPUT receives one line: the number of
quadratic pieces, then the spline's points (start, the off-curve points, end)
as x y pairs.
"""
import sys

from fontTools.cu2qu import curve_to_quadratic


def main():
    source, target = sys.argv[1], sys.argv[2]
    tolerances = [float(t) for t in sys.argv[3:]]
    with open(source) as inp, open(target, "w") as out:
        for line in inp:
            v = [float(t) for t in line.split()]
            if len(v) != 8:
                continue
            cubic = [(v[0], v[1]), (v[2], v[3]), (v[4], v[5]), (v[6], v[7])]
            for tol in tolerances:
                spline = curve_to_quadratic(cubic, tol)
                coords = " ".join(repr(c) for p in spline for c in p)
                out.write("%d %s\n" % (len(spline) - 2, coords))


if __name__ == "__main__":
    main()

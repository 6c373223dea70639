"""The trigonometric constants the kernels store, in one table.

The generators import these values; run as a script, this file writes them
as a header (dft/support/trig_constants.h in the build tree) that the
hand-written kernels include, so that every kernel uses the same bits.

The odd radices' values are the doubles that cos and sin give at the double
argument (2 pi m)/R, which for several of them is not the double nearest to
the exact value: the stored value decides the last bits and must not be
"corrected".  Radix 3 is the exception: -1/2 exactly and the correctly rounded
sqrt(3)/2 (which sin(2 pi/3) misses by one unit).  Every value is checked
against its definition before anything is written.

    trig_constants.py OUT.h
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from codegen_common import exact_cos_sin, write_generated  # noqa: E402

# cos(2 pi m/R) and sin(2 pi m/R), m = 1 .. (R - 1)/2.
COS = {
    3: [-0.5],
    5: [0.30901699437494745, -0.8090169943749473],
    7: [0.6234898018587336, -0.22252093395631434, -0.900968867902419],
    11: [0.8412535328311812, 0.41541501300188644, -0.142314838273285, -0.654860733945285,
         -0.9594929736144974],
    13: [0.8854560256532099, 0.5680647467311559, 0.120536680255323, -0.35460488704253545,
         -0.7485107481711012, -0.970941817426052],
}
SIN = {
    3: [0.8660254037844386],
    5: [0.9510565162951535, 0.5877852522924732],
    7: [0.7818314824680298, 0.9749279121818236, 0.43388373911755823],
    11: [0.5406408174555976, 0.9096319953545183, 0.9898214418809328, 0.7557495743542583,
         0.28173255684142967],
    13: [0.4647231720437685, 0.8229838658936564, 0.992708874098054, 0.9350162426854148,
         0.6631226582407952, 0.23931566428755768],
}
# The eighth turn: sqrt(1/2) nearest, and sin(pi/4) at the double pi/4, one
# unit below it, which the power-of-two passes' eighth turns are made with.
SQRT_HALF = 0.7071067811865476
SIN_PI4 = 0.7071067811865475
SQRT2 = 1.4142135623730951
# cos(pi/8) and sin(pi/8).
C16 = 0.9238795325112867
S16 = 0.3826834323650898
# cos(pi j/32), j = 0..16, of the straight-line power-of-two real transforms:
# cos at the double argument pi j/32 up to j = 8, and above it the sine of
# pi (16 - j)/32, so sin(pi j/32) = COS_PI32[16 - j] for j < 8.
COS_PI32 = [1.0, 0.9951847266721969, 0.9807852804032304, 0.9569403357322088, 0.9238795325112867,
            0.881921264348355, 0.8314696123025452, 0.773010453362737, 0.7071067811865476, 0.6343932841636455,
            0.5555702330196022, 0.47139673682599764, 0.3826834323650898, 0.29028467725446233,
            0.19509032201612825, 0.0980171403295606, 0.0]
# The 7-point butterflies of the two-pass kernels: |cos| and sin of 2 pi m/7
# written to 16 significant digits (c[m - 1], s[m - 1]).
COS7_16 = [0.6234898018587335, 0.2225209339563144, 0.9009688679024191]
SIN7_16 = [0.7818314824680298, 0.9749279121818236, 0.4338837391175581]


def check():
    for r in COS:
        assert len(COS[r]) == len(SIN[r]) == (r - 1) // 2, r
        for m in range(1, (r - 1) // 2 + 1):
            if r == 3:
                continue
            assert COS[r][m - 1] == math.cos(2 * math.pi * m / r), (r, m)
            assert SIN[r][m - 1] == math.sin(2 * math.pi * m / r), (r, m)
    assert COS[3] == [-0.5] and SIN[3] == [math.sqrt(3) / 2]
    assert SQRT_HALF == math.sqrt(0.5) and SQRT2 == math.sqrt(2)
    assert SIN_PI4 == math.sin(math.pi / 4) and SIN_PI4 < SQRT_HALF
    assert C16 == math.cos(math.pi / 8) and S16 == math.sin(math.pi / 8)
    for j in range(9):
        assert COS_PI32[j] == math.cos(math.pi * j / 32), j
        assert j == 8 or COS_PI32[16 - j] == math.sin(math.pi * j / 32), j
    assert COS_PI32[4] == C16 and COS_PI32[12] == S16 and COS_PI32[8] == SQRT_HALF
    assert COS_PI32[14] == math.nextafter(float(exact_cos_sin(1, 16)[1]), 0)  # sin(pi/16), a unit below
    for m in range(1, 4):
        c, s = exact_cos_sin(2 * m, 7)
        assert COS7_16[m - 1] == float("%.16g" % abs(c)) and SIN7_16[m - 1] == float("%.16g" % s), m


def c_double(x):
    return repr(float(x))


def header():
    lines = ["// generated, do not edit",
             "// made by: tools/codegen/trig_constants.py",
             "// The stored trigonometric constants of the kernels; no includes, so that a",
             "// per-build source may include it inside its build namespace.",
             "#ifndef ZEB_DFT_SUPPORT_TRIG_CONSTANTS_H",
             "#define ZEB_DFT_SUPPORT_TRIG_CONSTANTS_H",
             "",
             "// sqrt(1/2); sin(pi/4) at the double pi/4, one unit below; sqrt(2).",
             "constexpr double kSqrtHalf = %s;" % c_double(SQRT_HALF),
             "constexpr double kSinPi4 = %s;" % c_double(SIN_PI4),
             "constexpr double kSqrt2 = %s;" % c_double(SQRT2),
             "// sqrt(3)/2, the sine of the third turn.",
             "constexpr double kSqrt3Half = %s;" % c_double(SIN[3][0]),
             "// cos(pi/8), sin(pi/8).",
             "constexpr double kCosPi8 = %s;" % c_double(C16),
             "constexpr double kSinPi8 = %s;" % c_double(S16),
             "// cos and sin of pi/16 and 3 pi/16 at the double arguments (sin(pi/16) one",
             "// unit below the nearest double).",
             "constexpr double kCosPi16 = %s, kSinPi16 = %s;" % (c_double(COS_PI32[2]), c_double(COS_PI32[14])),
             "constexpr double kCos3Pi16 = %s, kSin3Pi16 = %s;" % (c_double(COS_PI32[6]), c_double(COS_PI32[10])),
             "// cos(pi j/32), j = 0..16, of the straight-line power-of-two transforms of",
             "// up to 64 points; sin(pi j/32) = kCosPi32[16 - j].",
             "constexpr double kCosPi32[17] = {%s};" % ", ".join(c_double(v) for v in COS_PI32),
             "// |cos| and sin of 2 pi m/7, m = 1..3, to 16 significant digits.",
             "constexpr double kCos7Digits16[3] = {%s};" % ", ".join(c_double(v) for v in COS7_16),
             "constexpr double kSin7Digits16[3] = {%s};" % ", ".join(c_double(v) for v in SIN7_16),
             "",
             "// The odd-radix butterflies' c[m - 1] = cos(2 pi m/R) and",
             "// s[m - 1] = -sin(2 pi m/R), m = 1..(R - 1)/2, as cos and sin give them at",
             "// the double argument (2 pi m)/R; radix 3: -1/2 and -sqrt(3)/2.",
             "template <int R>",
             "struct odd_radix_constants;"]
    for r in sorted(COS):
        h = (r - 1) // 2
        lines += ["template <>",
                  "struct odd_radix_constants<%d> {" % r,
                  "  static constexpr double c[%d] = {%s};" % (h, ", ".join(c_double(v) for v in COS[r])),
                  "  static constexpr double s[%d] = {%s};" % (h, ", ".join(c_double(-v) for v in SIN[r])),
                  "};"]
    lines += ["", "#endif"]
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    check()
    write_generated(sys.argv[1], header())

// The team service's rules as data: for each kind, placement and range of
// processor classes that share one measurement, the bins where a team of m
// members took at most kMargin of the one-thread time, by its least
// minimum and its median over three runs.  Where a smaller team that pays
// is faster than a larger one the larger one's bin is clear, so that each
// count gets the fastest team up to it.
#include "service/team_service.h"

namespace {

// Sets the bit of n's half-octave bin and all bits above it, so a rule using it also answers for
// lengths beyond those listed. from(65536) sets bits 32 to 63. The argument must be below 2^32,
// whose bin would be 64, a shift as wide as the word.
constexpr uint64_t from(int64_t n) { return zeb_serv_team_from(n); }
// Both ends are included, and each stands for its whole bin: span(12288, 16384) sets bits 27 and
// 28, so it also covers 20000 points. With equal arguments it sets a single bit.
constexpr uint64_t span(int64_t first, int64_t last) { return zeb_serv_team_span(first, last); }

// These name the ends of the class ranges in the table below. kSse2 to kSsse3 is 0 to 2 and so
// takes in class 1, kSse42 stands alone as 3, and kAvx to kAvx2 is 4 to 5.
constexpr int32_t kSse2 = ZEB_SERV_CPU_SSE2, kSsse3 = ZEB_SERV_CPU_SSSE3, kSse42 = ZEB_SERV_CPU_SSE42,
                  kAvx = ZEB_SERV_CPU_AVX, kAvx2 = ZEB_SERV_CPU_AVX2;

// A team is kept only where it took at most this share of the one-thread
// plan's time, by minimum and by median: a rule kept at 0.80 on one
// machine read 1.11-1.49 of one thread on two others, whose caches, core
// counts and loads differ.
constexpr double kMargin = 0.75;

// The points per member appear in the rules as the closing number: 11 and 10 (2048 and 1024
// points) for classes 0 to 2 and again for class 3, but 14 and 12 (16384 and 4096 points) for
// classes 4 and 5, in place and out of place in that order.
constexpr const char* kFourStepBasis =
    "points per member (the exchange of the whole array between the two phases against the members' share of "
    "the transforms); the last-level cache the one-thread plan's data leaves";
// The real rules ask for 2^14 points per member at classes 0 to 2 and 2^15 at the classes above.
constexpr const char* kRealBasis =
    "points per member; the second-level cache the one-thread plan keeps its data in (2^19 points leave it)";
// The floor is 2^15 points per member at class 3 and 2^13 at classes 4 and 5. At classes 0 to 2 no
// bin is set, so the floor there decides nothing.
constexpr const char* kSplitBasis = "points per member (the members meet after each pass)";
// For a real power of two both the bin and the floor go by the half length. A real transform of
// 2^20 points asks with 2^19, which is bin 38 and allows at most 2^19 / 2^15 = 16 members.
constexpr const char* kBlockedBasis =
    "points per member (the members meet after the reversal, the sub-transforms and the passes); the four-step's "
    "team at the same count, which the blocked team must match or beat; a real power of two asks with its half "
    "length, which its team form runs on this team before the split step, and must match or beat the parallel "
    "real team";

// The text serves both placements of classes 0 to 2 and must change together with their bins. The
// model for 8 members can be traced in place: 7 members first pay at 32768 points, about 4681
// each, so 8 need about 37449. Bin 30 (32768) is therefore dropped from 7's set and the rest kept.
constexpr const char* kFourStepSse2Measured =
    "class 0 (SSE2) on the least busy cores (up to 8, those other pinned work left) of the 15-core development "
    "machine in 3 runs (11,12,13,14 at 02:40, 11,12,13,14 at 02:43, 0,1,2,11,12,13,14 at 02:45; those cores 0-47% "
    "busy with other helpers' work before each run, load 10 to 19), 2 to 8 members at every half-octave bin from "
    "2048 to 6291456 points, forward, complex in place and out of place, blocks of calls taken in turn with the "
    "one-thread plan's: a bin where the least minimum of the runs and the median of their medians are both within "
    "the margin, cleared for a larger team where a smaller one that pays has a median 5% lower (the runs' noise); "
    "past 6291456 points the last bin's answer; 8 members, more than the cores the runs had, from a model: the "
    "bins of the largest team measured where each member still gets as many points as the fewest that paid there "
    "(points per member against the caches the one-thread plan leaves); classes 1 and 2 take class 0's bins, not "
    "measured; the four-step with its phases dealt in units; out of place at the powers of two, which 2, 4 and 8 "
    "members give to the parallel power-of-two drivers, those counts take the bin where both neighbouring bins "
    "pay";
// The neighbour rule explains a bit that 8 members have and 7 lack out of place. At 2097152 points
// (bin 42) the model gives no bit, but bins 41 and 43 both pay, so 8 members get bin 42 as well
// and their last run becomes from(1048576).
constexpr const char* kFourStepSse42Measured =
    "class 3 (SSE4.2) on the least busy cores (up to 8, those other pinned work left) of the 15-core development "
    "machine in 3 runs (0,1,2,11,12,13,14 at 02:41, 0,1,2,11,12,13,14 at 02:43, 0,1,2,11,12,13,14 at 02:46; those "
    "cores 0-100% busy with other helpers' work before each run, load 7 to 15), 2 to 8 members at every "
    "half-octave bin from 2048 to 6291456 points, forward, complex in place and out of place, blocks of calls "
    "taken in turn with the one-thread plan's: a bin where the least minimum of the runs and the median of their "
    "medians are both within the margin, cleared for a larger team where a smaller one that pays has a median 5% "
    "lower (the runs' noise); past 6291456 points the last bin's answer; 8 members, more than the cores the runs "
    "had, from a model: the bins of the largest team measured where each member still gets as many points as the "
    "fewest that paid there (points per member against the caches the one-thread plan leaves); the four-step with "
    "its phases dealt in units; out of place at the powers of two, which 2, 4 and 8 members give to the parallel "
    "power-of-two drivers, those counts take the bin where both neighbouring bins pay";
// The neighbour rule for powers of two is not part of this basis, so out of place 8 members keep
// the gap at 2097152 points that 7 have. By the model 7 members first pay at 786432 points, about
// 112347 each. 8 then need about 898779, which drops bin 39 and leaves 1048576 as their first
// length.
constexpr const char* kFourStepAvxMeasured =
    "class 5 (AVX2) on the least busy cores (up to 8, those other pinned work left) of the 15-core development "
    "machine in 3 runs (0,1,2,11,12,13,14 at 02:39, 0,1,2,11,12,13,14 at 02:42, 0,1,2,11,12,13,14 at 02:45; those "
    "cores 0-100% busy with other helpers' work before each run, load 9 to 23), 2 to 8 members at every "
    "half-octave bin from 2048 to 6291456 points, forward, complex in place and out of place, blocks of calls "
    "taken in turn with the one-thread plan's: a bin where the least minimum of the runs and the median of their "
    "medians are both within the margin, cleared for a larger team where a smaller one that pays has a median 5% "
    "lower (the runs' noise); past 6291456 points the last bin's answer; 8 members, more than the cores the runs "
    "had, from a model: the bins of the largest team measured where each member still gets as many points as the "
    "fewest that paid there (points per member against the caches the one-thread plan leaves); class 4 takes "
    "class 5's bins, not measured; the four-step with its phases dealt in units";
// Eight members were measured here, so their bins are not modelled from those of 7. The last bin
// measured is 47, which starts at 12582912 points; a rule pays beyond it only where it ends in a
// from().
constexpr const char* kRealSse2Measured =
    "class 0 (SSE2) on the least busy cores (up to 8, those other pinned work left) of the 15-core development "
    "machine in 3 runs (3,4,5,10,11,12,13,14 at 02:18, 0,1,2,10,11,12,13,14 at 02:27, 0,1,2,11,12,13,14 at 02:35; "
    "those cores 99-100% busy with other helpers' work before each run, load 18 to 40), 2 to 8 members at every "
    "half-octave bin from 16384 to 12582912 points, forward, in place and out of place, blocks of calls taken in "
    "turn with the one-thread plan's: a bin where the least minimum of the runs and the median of their medians "
    "are both within the margin, cleared for a larger team where a smaller one that pays has a median 5% lower "
    "(the runs' noise); past 12582912 points the last bin's answer; classes 1 and 2 take class 0's bins, not "
    "measured";
// No bin above 45 is set in either class 3 real rule, so the last bin's answer is one thread, and
// that holds for each length from 8388608 points up.
constexpr const char* kRealSse42Measured =
    "class 3 (SSE4.2) on the least busy cores (up to 8, those other pinned work left) of the 15-core development "
    "machine in 3 runs (3,4,5,10,11,12,13,14 at 02:21, 0,1,5,6,10,12,13,14 at 02:30, 0,1,2,11,12,13,14 at 02:37; "
    "those cores 53-100% busy with other helpers' work before each run, load 24 to 46), 2 to 8 members at every "
    "half-octave bin from 16384 to 12582912 points, forward, in place and out of place, blocks of calls taken in "
    "turn with the one-thread plan's: a bin where the least minimum of the runs and the median of their medians "
    "are both within the margin, cleared for a larger team where a smaller one that pays has a median 5% lower "
    "(the runs' noise); past 12582912 points the last bin's answer";
// The figures are shares of the one-thread time and lead to the bins by comparison with 0.75. Out
// of place, 2 members at 0.62 set the bin of 786432 and at 0.81 leave that of 2^20 clear; 3
// members at 0.78 stay clear at 262144, while 4 at 0.65 start there. In place, 0.93 and 0.81 leave
// 2 and 3 members with no bins.
constexpr const char* kRealAvxMeasured =
    "class 5 (AVX2) on cores 0-2 and 11-14 of the 15-core development machine, quiet (load 1 to 4), in 3 runs, 2 "
    "to 7 members out of place at 131072, 262144, 786432 and 2^20 points and in place at 2^20, forward, blocks of "
    "calls taken in turn with the one-thread plan's: a bin where the least minimum of the runs and the median of "
    "their medians are both within the margin (out of place 2 members 0.62 at 786432 and 0.81 at 2^20, 3 members "
    "0.52 at 2^20 and 0.78 at 262144, 4 members 0.65 at 262144; in place at 2^20 2 and 3 members 0.93 and 0.81, 4 "
    "to 7 members 0.46 to 0.69); 8 members, more than the cores the runs had, take 7's bins (a model: points per "
    "member against the caches); the lengths between and beyond take the measured ones' answer, 2 members out of "
    "place the earlier runs' finding that they paid between the powers of two from 786432 points and not at them "
    "(1.1 to 1.7 at 2^20 and above); class 4 takes class 5's bins, not measured";
// Goes with the all-clear rule, which both placements of classes 0 to 2 share.
constexpr const char* kSplitSse2Measured =
    "the one-thread plans at these classes (radix-4 levels) have no team form: measured at class 0, 2^11 to 2^22 "
    "points, no team ran (classes 1 and 2 not measured)";
// Only powers of two have a team form, so below 4194304 points the rules set even bins alone, one
// span per power. From 4194304 up a from() carries the last answer on and sets the odd bins too.
constexpr const char* kSplitSse42Measured =
    "class 3 (SSE4.2) on the least busy cores (up to 8, those other pinned work left) of the 15-core development "
    "machine in 3 runs (3,4,5,10,11,12,13,14 at 02:23, 4,5,6,8,9,12,13,14 at 02:32, 0,1,2,11,12,13,14 at 02:38; "
    "those cores 0-100% busy with other helpers' work before each run, load 16 to 37), 2 to 8 members at every "
    "half-octave bin from 2048 to 4194304 points, forward, powers of two (the lengths with a team form), blocks "
    "of calls taken in turn with the one-thread plan's: a bin where the least minimum of the runs and the median "
    "of their medians are both within the margin, cleared for a larger team where a smaller one that pays has a "
    "median 5% lower (the runs' noise); past 4194304 points the last bin's answer";
// Both figures of a pair must be within 0.75. Out of place, 2 members at 0.70 and 0.76 fail at
// 131072 and pass with 0.61 at 262144, where their run starts. In place they fail at 262144 with
// 0.79 and 0.83, so their run starts at 2^20, the next length measured.
constexpr const char* kSplitAvxMeasured =
    "class 5 (AVX2) on cores 3-10 of the 15-core development machine, quiet (load 1 to 4), in 3 runs, 2 to 8 "
    "members out of place at 65536, 131072, 262144 and 2^20 points and in place at 262144 and 2^20, forward, "
    "blocks of calls taken in turn with the one-thread plan's: a bin where the least minimum of the runs and the "
    "median of their medians are both within the margin (2 members 0.84 out of place at 65536, 0.70 and 0.76 at "
    "131072, 0.61 at 262144, 0.79 and 0.83 in place at 262144, 0.53 at 2^20; 3 to 8 members 0.14 to 0.68 at every "
    "length measured); the lengths between and beyond take the measured ones' answer, in place below 2^18 not "
    "measured and kept on one thread; class 4 takes class 5's bins, not measured";
// Goes with the all-clear blocked rule, which both placements of classes 0 to 2 share.
constexpr const char* kBlockedSse2Measured =
    "the one-thread plans at these classes are not the blocked driver, which alone has the team form: measured at "
    "class 0, 2^12 to 2^23 points, no team ran";
// Setting the bins between two paying powers lets a rule be one unbroken run. Where a power does
// not pay, the bin below it stays clear as well: out of place, 2, 4 and 8 members stop at bin 44
// (4194304), so bins 45 and 46 are both clear.
constexpr const char* kBlockedSse42Measured =
    "class 3 (SSE4.2) on the least busy cores (up to 8, those other pinned work left) of the 15-core development "
    "machine in 3 runs (0,1,2,3,10,11,12,13 at 03:07, 0,1,2,10,11,12,13,14 at 03:07, 0,1,2,10,11,12,13,14 at "
    "03:08; those cores 0-0% busy with other helpers' work before each run, load 5 to 7), 2 to 8 members at every "
    "half-octave bin from 262144 to 8388608 points, forward, complex powers of two 2^18 to 2^23 and real ones "
    "2^19 to 2^23 (which ask with their half length); below 2^18 the one-thread plan is not the blocked driver, "
    "blocks of calls taken in turn with the one-thread plan's: a bin where the least minimum of the runs and the "
    "median of their medians are both within the margin, cleared for a larger team where a smaller one that pays "
    "has a median 5% lower (the runs' noise); past 8388608 points the last bin's answer; the bins between powers "
    "of two, which no blocked team serves, set where both neighbours are";
// In place, 2 members at 2^18 show why both measures count: 0.51 is within the margin but 0.81 is
// not, so their run starts one power later, at 2^19.
constexpr const char* kBlockedAvxMeasured =
    "class 5 (AVX2) on cores 3-10 of the 15-core development machine, quiet (load 1 to 4), in 3 runs, 2 to 8 "
    "members at the complex powers of two 2^18, 2^19, 2^20 and 2^21 in place and 2^23, and 2^18, 2^19 and 2^20 "
    "out of place (2^22 out of place has no team form), forward, blocks of calls taken in turn with the one-thread "
    "plan's: a bin where the least minimum of the runs and the median of their medians are both within the margin "
    "(2 members in place at 2^18: 0.51 and 0.81; every other cell 0.14 to 0.72); the lengths between and beyond "
    "take the measured ones' answer; real powers of two ask with their half length; class 4 takes class 5's bins, "
    "not measured";

// Members 2 .. 8 of each rule.
constexpr zeb_serv_team_rule kFourStepSse2In = {
    {span(32768, 32768) | from(65536),
     span(12288, 16384) | from(32768),
     from(8192),
     span(12288, 12288) | span(32768, 32768) | span(65536, 65536) | span(131072, 196608) | from(393216),
     span(12288, 12288) | span(32768, 32768) | span(65536, 65536) | span(131072, 196608) | from(524288),
     span(32768, 32768) | span(65536, 65536) | span(196608, 262144) | span(524288, 786432) | from(1572864),
     span(65536, 65536) | span(196608, 262144) | span(524288, 786432) | from(1572864)},
    11};
// A count whose own bin is clear falls back to the next smaller one that pays. At 8192 points (bin
// 26) counts 2 to 8 get teams of 1, 3, 3, 5, 6, 6 and 6. The runs of 7 and 8 members end at bin
// 44, so from 6291456 points up even 8 threads get a team of 6.
constexpr zeb_serv_team_rule kFourStepSse2Out = {
    {from(49152),
     from(8192),
     from(12288),
     span(6144, 1048576) | from(2097152),
     from(6144),
     span(12288, 24576) | span(49152, 4194304),
     span(16384, 4194304)},
    10};
// The gaps of the larger teams hand their lengths to smaller ones. With 8 threads, 524288 points
// (bin 38) is clear for 8, 7 and 6 members and gives 5, while 1048576 points (bin 40) gives 6.
constexpr zeb_serv_team_rule kFourStepSse42In = {
    {from(393216),
     from(49152),
     from(24576),
     from(16384),
     span(16384, 393216) | from(786432),
     span(24576, 32768) | span(98304, 393216) | span(786432, 786432) | from(2097152),
     span(32768, 32768) | span(98304, 393216) | span(786432, 786432) | from(2097152)},
    11};
// Neighbouring counts can get quite different teams. At 2097152 points (bin 42) 8 threads get 8
// members, but 7 threads find their bin clear and get 6. At 98304 points (bin 33) the bins of 5 to
// 8 members are clear, so 8 threads get 4.
constexpr zeb_serv_team_rule kFourStepSse42Out = {
    {from(24576),
     from(16384),
     from(12288),
     span(8192, 32768) | span(65536, 65536) | span(131072, 262144) | from(524288),
     span(16384, 16384) | span(32768, 65536) | span(524288, 524288) | from(1048576),
     span(16384, 16384) | span(49152, 65536) | span(262144, 524288) | span(1048576, 1572864) | from(3145728),
     span(49152, 65536) | span(262144, 524288) | from(1048576)},
    10};
// Paying is not monotonic in the length. At 98304 points (bin 33) the floor allows 98304 / 16384 =
// 6 members and their bit is set, yet at 131072 points (bin 34) no entry has a bit and any thread
// count keeps one thread. From 1572864 points up each count from 2 gets some team.
constexpr zeb_serv_team_rule kFourStepAvxIn = {
    {span(393216, 393216) | span(786432, 786432) | from(1572864),
     span(98304, 98304) | from(393216),
     span(98304, 98304) | from(393216),
     span(98304, 98304) | span(393216, 1048576) | from(2097152),
     span(98304, 98304) | from(786432),
     span(786432, 1048576) | from(2097152),
     span(1048576, 1048576) | from(2097152)},
    14};
// Below 98304 points only bins 29 and 31 are set, so 24576 and 49152 points can get a team while
// 32768 and 65536 keep one thread. At 24576 the floor allows exactly 6 members. At 98304 points 8
// threads get 4, since the bins of 5 to 8 members are clear there.
constexpr zeb_serv_team_rule kFourStepAvxOut = {
    {from(196608),
     span(24576, 24576) | span(49152, 49152) | span(98304, 98304) | from(196608),
     span(24576, 24576) | span(49152, 49152) | from(98304),
     span(24576, 24576) | span(49152, 49152) | from(131072),
     span(24576, 24576) | span(49152, 49152) | span(131072, 262144) | from(786432),
     span(786432, 1572864) | from(3145728),
     span(1048576, 1572864) | from(3145728)},
    12};
// Above bin 46 only 7 members have bits. At 12582912 points 7 or more threads therefore get a team
// of 7, while 6 or fewer keep one thread. At 65536 points the floor allows 65536 / 16384 = 4
// members, and 4 is the one count that pays there.
constexpr zeb_serv_team_rule kRealSse2In = {
    {span(2097152, 4194304),
     span(2097152, 6291456),
     span(65536, 65536) | span(262144, 262144) | span(524288, 524288) | span(2097152, 8388608),
     span(2097152, 2097152) | span(4194304, 8388608),
     span(1572864, 8388608),
     span(524288, 524288) | from(4194304),
     span(2097152, 3145728) | span(6291456, 8388608)},
    14};
// From 12582912 points up only the entry for 5 members is set, so 5 or more threads get 5 and
// fewer keep one thread. At 131072 points the floor would allow 8, but only 2 and 3 members pay,
// so 8 threads get 3.
constexpr zeb_serv_team_rule kRealSse2Out = {
    {span(65536, 65536) | span(131072, 131072) | span(2097152, 4194304),
     span(131072, 131072) | span(2097152, 4194304) | span(8388608, 8388608),
     span(65536, 65536) | span(1048576, 1048576) | span(2097152, 8388608),
     span(1048576, 1048576) | span(2097152, 3145728) | span(6291456, 6291456) | from(12582912),
     span(1048576, 1048576) | span(2097152, 2097152) | span(4194304, 6291456),
     span(196608, 196608) | span(2097152, 4194304) | span(8388608, 8388608),
     span(3145728, 8388608)},
    14};
// A zero entry means that size is not chosen at any length. Teams above 8 read the last entry too,
// so with 16 threads at 6291456 points the search passes 16 down to 8 and stops at 7. Two threads
// keep one thread throughout.
constexpr zeb_serv_team_rule kRealSse42In = {
    {0,
     span(6291456, 6291456),
     span(6291456, 6291456),
     span(196608, 196608) | span(1048576, 1048576) | span(3145728, 3145728),
     span(3145728, 3145728) | span(6291456, 6291456),
     span(4194304, 6291456),
     0},
    15};
// The bins set are all odd (41, 43 and 45): lengths from 1.5 times a power of two up to the next
// power. At 1572864 points 8 threads get 7 members, 6 get 5, and 3 or fewer keep one thread.
constexpr zeb_serv_team_rule kRealSse42Out = {
    {0,
     0,
     span(1572864, 1572864) | span(3145728, 3145728),
     span(1572864, 1572864) | span(3145728, 3145728) | span(6291456, 6291456),
     0,
     span(1572864, 1572864) | span(3145728, 3145728) | span(6291456, 6291456),
     0},
    15};
// From 2^20 points a count of 4 or more gets all its threads up to the floor's limit, which at
// 2^20 is 2^20 / 2^15 = 32 members. Counts 2 and 3 keep one thread.
constexpr zeb_serv_team_rule kRealAvxIn = {
    {0, 0, from(1048576), from(1048576), from(1048576), from(1048576), from(1048576)}, 15};
// Two members pay between the powers of two, where the one-thread plan is
// slowest, and not at them.
constexpr zeb_serv_team_rule kRealAvxOut = {
    {span(786432, 1048575) | span(1572864, 2097151) | span(3145728, 4194303) | span(6291456, 8388607) |
         from(12582912),
     from(786432), from(262144), from(262144), from(262144), from(262144), from(262144)},
    15};
// With no bit set the search runs out and answers 1 for any length and thread count, whatever the
// floor of 2^14 is.
constexpr zeb_serv_team_rule kSplitNeverSse2 = {{0, 0, 0, 0, 0, 0, 0}, 14};
// The entries for 7 and 8 members hold only bin 38, a length where the smaller teams do not pay.
// At 524288 points 8 threads thus get 8 but 6 threads get 1. At 1048576 points 8 threads get 4,
// and from 4194304 up they get 6.
constexpr zeb_serv_team_rule kSplitSse42In = {
    {span(262144, 262144) | span(1048576, 1048576) | span(2097152, 2097152) | from(4194304),
     span(1048576, 1048576) | span(2097152, 2097152) | from(4194304),
     span(262144, 262144) | span(1048576, 1048576) | span(2097152, 2097152) | from(4194304),
     span(262144, 262144) | span(2097152, 2097152) | from(4194304),
     span(262144, 262144) | span(2097152, 2097152) | from(4194304),
     span(524288, 524288),
     span(524288, 524288)},
    15};
// Eight members have no bins, so 8 or more threads get 7 at most. Three members lack bins 36 and
// 38, so 3 threads at 262144 or 524288 points run as a team of 2.
constexpr zeb_serv_team_rule kSplitSse42Out = {
    {span(262144, 262144) | span(524288, 524288) | span(1048576, 1048576) | span(2097152, 2097152) | from(4194304),
     span(1048576, 1048576) | span(2097152, 2097152) | from(4194304),
     span(262144, 262144) | span(524288, 524288) | span(1048576, 1048576) | span(2097152, 2097152) | from(4194304),
     span(262144, 262144) | span(524288, 524288) | span(1048576, 1048576) | span(2097152, 2097152) | from(4194304),
     span(262144, 262144) | span(2097152, 2097152) | from(4194304),
     span(262144, 262144) | span(524288, 524288) | span(1048576, 1048576) | span(2097152, 2097152) | from(4194304),
     0},
    15};
// At 262144 points 2 threads keep one thread while 3 get a team of 3; from 1048576 both counts get
// all their threads.
constexpr zeb_serv_team_rule kSplitAvxIn = {
    {from(1048576), from(262144), from(262144), from(262144), from(262144), from(262144), from(262144)}, 13};
// At 65536 points the floor allows 65536 / 8192 = 8 members, so 12 threads get 8 there and all 12
// from 131072 points. Two threads wait for 262144 points.
constexpr zeb_serv_team_rule kSplitAvxOut = {
    {from(262144), from(65536), from(65536), from(65536), from(65536), from(65536), from(65536)}, 13};
// No bit is set, so the answer is 1 at any length and the floor has no effect.
constexpr zeb_serv_team_rule kBlockedNeverSse2 = {{0, 0, 0, 0, 0, 0, 0}, 14};
// The bins are alike for all sizes, so from 262144 points the team is simply the smaller of the
// thread count and points / 32768. At 262144 points 12 threads get 8 members; at 524288 they get
// 12.
constexpr zeb_serv_team_rule kBlockedSse42In = {
    {from(262144),
     from(262144),
     from(262144),
     from(262144),
     from(262144),
     from(262144),
     from(262144)},
    15};
// The runs of 2, 4 and 8 members end with bin 44. At 6291456 points (bin 45) 8 threads therefore
// get 7, 4 get 3, and 2 keep one thread. Larger counts read the entry of 8 and come down to 7
// there as well.
constexpr zeb_serv_team_rule kBlockedSse42Out = {
    {span(262144, 4194304),
     from(262144),
     span(262144, 4194304),
     from(262144),
     from(262144),
     from(262144),
     span(262144, 4194304)},
    15};
// On a quiet machine every count pays from 2^18 points but 2 members in
// place, which pay from 2^19.
constexpr zeb_serv_team_rule kBlockedAvxIn = {
    {from(524288), from(262144), from(262144), from(262144), from(262144), from(262144), from(262144)}, 15};
// Unlike in place, 2 members pay from the same length as the others. The floor still caps the team
// at 262144 / 32768 = 8 members at the first length.
constexpr zeb_serv_team_rule kBlockedAvxOut = {
    {from(262144), from(262144), from(262144), from(262144), from(262144), from(262144), from(262144)}, 15};

}  // namespace

// A row gives the kind, the placement (1 beside the in-place rules, 0 beside the out-of-place
// ones), the first and last class, then the rule and its basis. For each kind and placement the
// ranges 0 to 2, 3, and 4 to 5 cover each class once, and new rows must keep that. The margin is
// carried as data: changing kMargin alters no bin, since the bins are written out by hand. The
// extern "C" also gives the const table external linkage, which a plain const array would lack.
extern "C" const zeb_serv_team_rule_row zeb_serv_team_rules[] = {
    {ZEB_SERV_TEAM_FOUR_STEP, 1, kSse2, kSsse3, kFourStepSse2In, kMargin, kFourStepBasis, kFourStepSse2Measured},
    {ZEB_SERV_TEAM_FOUR_STEP, 0, kSse2, kSsse3, kFourStepSse2Out, kMargin, kFourStepBasis, kFourStepSse2Measured},
    {ZEB_SERV_TEAM_FOUR_STEP, 1, kSse42, kSse42, kFourStepSse42In, kMargin, kFourStepBasis, kFourStepSse42Measured},
    {ZEB_SERV_TEAM_FOUR_STEP, 0, kSse42, kSse42, kFourStepSse42Out, kMargin, kFourStepBasis, kFourStepSse42Measured},
    {ZEB_SERV_TEAM_FOUR_STEP, 1, kAvx, kAvx2, kFourStepAvxIn, kMargin, kFourStepBasis, kFourStepAvxMeasured},
    {ZEB_SERV_TEAM_FOUR_STEP, 0, kAvx, kAvx2, kFourStepAvxOut, kMargin, kFourStepBasis, kFourStepAvxMeasured},
    {ZEB_SERV_TEAM_LARGE_REAL, 1, kSse2, kSsse3, kRealSse2In, kMargin, kRealBasis, kRealSse2Measured},
    {ZEB_SERV_TEAM_LARGE_REAL, 0, kSse2, kSsse3, kRealSse2Out, kMargin, kRealBasis, kRealSse2Measured},
    {ZEB_SERV_TEAM_LARGE_REAL, 1, kSse42, kSse42, kRealSse42In, kMargin, kRealBasis, kRealSse42Measured},
    {ZEB_SERV_TEAM_LARGE_REAL, 0, kSse42, kSse42, kRealSse42Out, kMargin, kRealBasis, kRealSse42Measured},
    {ZEB_SERV_TEAM_LARGE_REAL, 1, kAvx, kAvx2, kRealAvxIn, kMargin, kRealBasis, kRealAvxMeasured},
    {ZEB_SERV_TEAM_LARGE_REAL, 0, kAvx, kAvx2, kRealAvxOut, kMargin, kRealBasis, kRealAvxMeasured},
    {ZEB_SERV_TEAM_SPLIT, 1, kSse2, kSsse3, kSplitNeverSse2, kMargin, kSplitBasis, kSplitSse2Measured},
    {ZEB_SERV_TEAM_SPLIT, 0, kSse2, kSsse3, kSplitNeverSse2, kMargin, kSplitBasis, kSplitSse2Measured},
    {ZEB_SERV_TEAM_SPLIT, 1, kSse42, kSse42, kSplitSse42In, kMargin, kSplitBasis, kSplitSse42Measured},
    {ZEB_SERV_TEAM_SPLIT, 0, kSse42, kSse42, kSplitSse42Out, kMargin, kSplitBasis, kSplitSse42Measured},
    {ZEB_SERV_TEAM_SPLIT, 1, kAvx, kAvx2, kSplitAvxIn, kMargin, kSplitBasis, kSplitAvxMeasured},
    {ZEB_SERV_TEAM_SPLIT, 0, kAvx, kAvx2, kSplitAvxOut, kMargin, kSplitBasis, kSplitAvxMeasured},
    {ZEB_SERV_TEAM_BLOCKED, 1, kSse2, kSsse3, kBlockedNeverSse2, kMargin, kBlockedBasis, kBlockedSse2Measured},
    {ZEB_SERV_TEAM_BLOCKED, 0, kSse2, kSsse3, kBlockedNeverSse2, kMargin, kBlockedBasis, kBlockedSse2Measured},
    {ZEB_SERV_TEAM_BLOCKED, 1, kSse42, kSse42, kBlockedSse42In, kMargin, kBlockedBasis, kBlockedSse42Measured},
    {ZEB_SERV_TEAM_BLOCKED, 0, kSse42, kSse42, kBlockedSse42Out, kMargin, kBlockedBasis, kBlockedSse42Measured},
    {ZEB_SERV_TEAM_BLOCKED, 1, kAvx, kAvx2, kBlockedAvxIn, kMargin, kBlockedBasis, kBlockedAvxMeasured},
    {ZEB_SERV_TEAM_BLOCKED, 0, kAvx, kAvx2, kBlockedAvxOut, kMargin, kBlockedBasis, kBlockedAvxMeasured},
};
// Follows the table by itself when rows are added: 4 kinds by 2 placements by 3 class ranges make
// 24. It must stay below the table, where the array's size is known.
extern "C" const int32_t zeb_serv_team_rule_count = sizeof zeb_serv_team_rules / sizeof zeb_serv_team_rules[0];

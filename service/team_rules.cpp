// The team service's rules as data: for each kind, placement and processor
// class kind, the bins where a team of m members took at most 0.95 of the
// one-thread time.  Where a smaller team is faster than a larger one the
// larger one's bin is clear, so that each count gets the fastest team up
// to it.
#include "service/team_service.h"

namespace {

constexpr uint64_t from(int64_t n) { return zeb_serv_team_from(n); }
constexpr uint64_t span(int64_t first, int64_t last) { return zeb_serv_team_span(first, last); }
constexpr uint64_t kAll = ~uint64_t{0};
constexpr int64_t k2(int k) { return int64_t{1} << k; }

constexpr int32_t kSse2 = ZEB_SERV_CPU_SSE2, kSse42 = ZEB_SERV_CPU_SSE42, kAvx = ZEB_SERV_CPU_AVX,
                  kAvx2 = ZEB_SERV_CPU_AVX2;

constexpr const char* kFourStepBasis =
    "points per member (the exchange of the whole array between the two phases against the members' share of "
    "the transforms); the last-level cache the one-thread plan's data leaves";
constexpr const char* kRealBasis =
    "points per member; the second-level cache the one-thread plan keeps its data in (2^19 points leave it)";
constexpr const char* kSplitBasis = "points per member (the members meet after each pass)";
constexpr const char* kAvxMeasured =
    "class 5 (AVX2) on cores 7-14 of the 15-core development machine, every count from 2 to 8 by half-octave "
    "bin, minimum times against one thread";
constexpr const char* kAvxInMeasured =
    "class 5 (AVX2) on cores 7-14 of the 15-core development machine, every count from 2 to 8 by half-octave "
    "bin, minimum times against one thread; 2 to 4 members at 65536-262144 points again on cores 1-8, three "
    "alternated runs, once the in-place temporary stayed in the shared cache";
constexpr const char* kSplitAvxMeasured =
    "class 5 (AVX2) on cores 7-14 of the 15-core development machine, every count from 2 to 8 by half-octave "
    "bin up to 2^17 points, minimum times against one thread; from 2^18 points (the blocked orders) on cores "
    "10-14 beside another process's tests, 2 to 5 members at 2^18, 2^19 and 2^20 points (out of place both "
    "directions at 2^20), the least minimum of the runs against one thread's: the larger orders take the bins of "
    "2^20 and 6 to 8 members those of 5, not measured";
constexpr const char* kSseMeasured =
    "the first measurements at classes 0 and 3 (teams of 4 and 8 members on the development machine), not "
    "measured again at every count";

// Members 2 .. 8 of each rule.
constexpr zeb_serv_team_rule kFourStepSse = {{from(k2(20)), from(24576), kAll, kAll, kAll, kAll, kAll}, 12};
constexpr zeb_serv_team_rule kFourStepAvxIn = {
    {span(49152, 49152) | from(k2(18)),
     span(12288, 12288) | span(24576, 24576) | span(65536, 65536) | span(98304, 98304) | from(131072),
     span(12288, 12288) | span(24576, 24576) | span(49152, 98304) | from(131072), from(16384),
     span(24576, 24576) | from(49152), from(24576), from(24576)},
    10};
constexpr zeb_serv_team_rule kFourStepAvxOut = {
    {span(24576, 24576) | span(49152, 49152) | span(98304, 98304) | from(196608),
     span(12288, 12288) | span(24576, 24576) | span(49152, 49152) | span(98304, 98304) | from(196608), from(12288),
     from(8192), from(24576), span(12288, 24576) | from(49152), span(16384, 98304) | from(262144)},
    10};

constexpr zeb_serv_team_rule kRealSse = {
    {from(k2(19)), from(k2(19)), from(65536), from(65536), from(65536), from(65536), from(65536)}, 13};
constexpr zeb_serv_team_rule kRealAvxIn = {
    {0, span(196608, 196608), span(49152, 49152) | span(98304, 98304) | from(196608),
     span(49152, 49152) | from(131072), span(24576, 24576) | from(49152), span(24576, 24576) | from(49152),
     span(24576, 24576) | from(49152)},
    10};
constexpr zeb_serv_team_rule kRealAvxOut = {
    {from(524288), span(196608, 196608) | from(393216),
     span(24576, 24576) | span(98304, 196608) | from(393216), span(49152, 49152) | from(98304),
     span(24576, 24576) | span(49152, 49152) | from(131072),
     span(49152, 65536) | span(131072, 196608) | from(393216), span(24576, 24576) | from(49152)},
    10};

constexpr zeb_serv_team_rule kSplitSse = {
    {span(32768, k2(16)), span(32768, k2(16)), span(32768, k2(16)), span(32768, k2(16)), span(32768, k2(16)),
     span(32768, k2(16)), span(32768, k2(16))},
    13};
// The one-call orders end at 2^17 points; the blocked ones follow.
constexpr zeb_serv_team_rule kSplitAvxIn = {
    {from(k2(18)), from(k2(18)), span(131072, k2(17)) | from(k2(19)), span(65536, k2(17)) | span(k2(19), k2(19)),
     span(32768, k2(17)) | span(k2(19), k2(19)), span(32768, k2(17)) | span(k2(19), k2(19)),
     span(32768, k2(17)) | span(k2(19), k2(19))},
    10};
constexpr zeb_serv_team_rule kSplitAvxOut = {
    {from(k2(20)), from(16384), from(16384), span(16384, k2(18)), span(16384, k2(18)), span(16384, k2(18)),
     span(16384, k2(18))},
    10};

constexpr const char* kBlockedBasis =
    "points per member (the members meet after the reversal, the sub-transforms and the passes); the four-step's "
    "team at the same count, which the blocked team must match or beat; a real power of two asks with its half "
    "length, which its team form runs on this team before the split step, and must match or beat the parallel "
    "real team";
constexpr const char* kBlockedSseMeasured = "not measured: the SSE classes keep the four-step and the parallel power of two";
constexpr const char* kBlockedAvxMeasured =
    "class 5 (AVX2) on cores 7-9 of the 15-core development machine, 2 and 3 members at 2^18 to 2^23 points "
    "(forward, and backward at 2^20; out of place 2^22, whose one-thread plan reverses into a cached area, has no "
    "team form), three runs alternated with the four-step's, the least minimum of the runs against one thread's and "
    "the four-step's: at most 0.66 of one thread and 0.95 of the four-step at every length; 4 and 5 members on "
    "cores 10-14, 2^18 to 2^22 points, two runs alternated with the four-step's: from 2^19 points on 4 members "
    "(at 2^18 1.18 of the four-step in place), from 2^18 on 5 (0.62-0.97 of the four-step by minimum, one "
    "backward row 1.14 by minimum and 0.94 by median); 6 to 8 members not measured, so that the four-step keeps "
    "them; real, out of place at 2^19 to 2^21 points (forward, and backward at 2^20) on the same cores: at most "
    "0.65 of one thread on 2 members and 0.57 on 3; on 4 and 5 members (cores 10-14, one run each) 0.43-0.75 of "
    "the parallel real team's minimum at 2^19 to 2^21 points";

constexpr zeb_serv_team_rule kBlockedNever = {{0, 0, 0, 0, 0, 0, 0}, 14};
// Two, three and five members from 2^18 points, four from 2^19, in place
// and out of place.
constexpr zeb_serv_team_rule kBlockedAvx = {{from(k2(18)), from(k2(18)), from(k2(19)), from(k2(18)), 0, 0, 0}, 14};

}  // namespace

extern "C" const zeb_serv_team_rule_row zeb_serv_team_rules[] = {
    {ZEB_SERV_TEAM_FOUR_STEP, 1, kSse2, kSse42, kFourStepSse, kFourStepBasis, kSseMeasured},
    {ZEB_SERV_TEAM_FOUR_STEP, 0, kSse2, kSse42, kFourStepSse, kFourStepBasis, kSseMeasured},
    {ZEB_SERV_TEAM_FOUR_STEP, 1, kAvx, kAvx2, kFourStepAvxIn, kFourStepBasis, kAvxInMeasured},
    {ZEB_SERV_TEAM_FOUR_STEP, 0, kAvx, kAvx2, kFourStepAvxOut, kFourStepBasis, kAvxMeasured},
    {ZEB_SERV_TEAM_LARGE_REAL, 1, kSse2, kSse42, kRealSse, kRealBasis, kSseMeasured},
    {ZEB_SERV_TEAM_LARGE_REAL, 0, kSse2, kSse42, kRealSse, kRealBasis, kSseMeasured},
    {ZEB_SERV_TEAM_LARGE_REAL, 1, kAvx, kAvx2, kRealAvxIn, kRealBasis, kAvxMeasured},
    {ZEB_SERV_TEAM_LARGE_REAL, 0, kAvx, kAvx2, kRealAvxOut, kRealBasis, kAvxMeasured},
    {ZEB_SERV_TEAM_SPLIT, 1, kSse2, kSse42, kSplitSse, kSplitBasis, kSseMeasured},
    {ZEB_SERV_TEAM_SPLIT, 0, kSse2, kSse42, kSplitSse, kSplitBasis, kSseMeasured},
    {ZEB_SERV_TEAM_SPLIT, 1, kAvx, kAvx2, kSplitAvxIn, kSplitBasis, kSplitAvxMeasured},
    {ZEB_SERV_TEAM_SPLIT, 0, kAvx, kAvx2, kSplitAvxOut, kSplitBasis, kSplitAvxMeasured},
    {ZEB_SERV_TEAM_BLOCKED, 1, kSse2, kSse42, kBlockedNever, kBlockedBasis, kBlockedSseMeasured},
    {ZEB_SERV_TEAM_BLOCKED, 0, kSse2, kSse42, kBlockedNever, kBlockedBasis, kBlockedSseMeasured},
    {ZEB_SERV_TEAM_BLOCKED, 1, kAvx, kAvx2, kBlockedAvx, kBlockedBasis, kBlockedAvxMeasured},
    {ZEB_SERV_TEAM_BLOCKED, 0, kAvx, kAvx2, kBlockedAvx, kBlockedBasis, kBlockedAvxMeasured},
};
extern "C" const int32_t zeb_serv_team_rule_count = sizeof zeb_serv_team_rules / sizeof zeb_serv_team_rules[0];

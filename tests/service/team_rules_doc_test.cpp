// The team rules the documents list are the team service's data: the block
// between the two markers in docs/interface.md gives each rule's teams and
// lengths, the one in docs/benchmarks.md how each was measured, both
// rendered here from the rule rows (each may be indented as the list item
// it stands in).  On a change of the rules the failure prints the block to
// put there.
// The rules the reference's prose states in numbers are checked against
// the service too.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "service/team_service.h"
#include "tests/service/fake_machine.h"

namespace {

const char kRulesBegin[] = "<!-- team rules: generated from service/team_rules.cpp -->\n";
const char kRulesEnd[] = "<!-- end of team rules -->\n";
const char kRecordBegin[] = "<!-- team rules' measuring: generated from service/team_rules.cpp -->\n";
const char kRecordEnd[] = "<!-- end of the team rules' measuring -->\n";

// The first length of half-octave bin b (2^k for 2k, 1.5 2^k for 2k + 1).
int64_t first_of(int b) {
  const int k = b / 2;
  return b % 2 == 0 ? int64_t{1} << k : (k == 0 ? 2 : int64_t{3} << (k - 1));
}

// The lengths of a rule's bins: runs of set bits as "from N" or "N to M".
std::string points(uint64_t bins) {
  std::string out;
  for (int b = 0; b < 64;) {
    if (!((bins >> b) & 1)) {
      ++b;
      continue;
    }
    int e = b;
    while (e + 1 < 64 && ((bins >> (e + 1)) & 1)) ++e;
    if (!out.empty()) out += ", ";
    out += e == 63 ? "from " + std::to_string(first_of(b))
                   : std::to_string(first_of(b)) + " to " + std::to_string(first_of(e + 1) - 1);
    b = e + 1;
  }
  return out + " points";
}

std::string lengths(uint64_t bins) {
  if (bins == 0) return "never";
  if (bins == ~uint64_t{0}) return "every length";
  return points(bins);
}

const char* kind_name(int32_t kind) {
  switch (kind) {
    case ZEB_SERV_TEAM_FOUR_STEP: return "Four-step team";
    case ZEB_SERV_TEAM_LARGE_REAL: return "Large real team";
    case ZEB_SERV_TEAM_SPLIT: return "Split team";
    case ZEB_SERV_TEAM_BLOCKED: return "Blocked team";
    default: return "?";
  }
}

std::string classes(const zeb_serv_team_rule_row& r) {
  if (r.last_class == r.first_class) return "class " + std::to_string(r.first_class);
  return "classes " + std::to_string(r.first_class) + (r.last_class == r.first_class + 1 ? " and " : " to ") +
         std::to_string(r.last_class);
}

// One line a rule: its teams and the lengths each is planned at.
std::string rules_block() {
  std::ostringstream s;
  s << kRulesBegin;
  for (int32_t i = 0; i < zeb_serv_team_rule_count; ++i) {
    const zeb_serv_team_rule_row& r = zeb_serv_team_rules[i];
    s << "- " << kind_name(r.kind) << ", " << (r.in_place ? "in place" : "out of place") << ", " << classes(r)
      << " (at most one member per " << (int64_t{1} << r.rule.points_per_member_log2) << " points):";
    for (int m = 2; m <= ZEB_TEAM_RULE_MEMBERS;) {
      int last = m;
      while (last < ZEB_TEAM_RULE_MEMBERS && r.rule.pays[last + 1 - 2] == r.rule.pays[m - 2]) ++last;
      const bool rest = last == ZEB_TEAM_RULE_MEMBERS;
      s << (m == 2 ? " " : "; ") << m << (last > m && !rest ? " to " + std::to_string(last) : std::string())
        << (rest ? " members or more: " : " members: ") << lengths(r.rule.pays[m - 2]);
      m = last + 1;
    }
    s << ".\n";
  }
  s << kRulesEnd;
  return s.str();
}

// How the rules were measured: one line for the rows of a kind and classes
// that share their basis and their measuring (both placements, mostly).
std::string record_block() {
  std::ostringstream s;
  s << kRecordBegin;
  for (int32_t i = 0; i < zeb_serv_team_rule_count;) {
    const zeb_serv_team_rule_row& r = zeb_serv_team_rules[i];
    int32_t end = i + 1;
    for (; end < zeb_serv_team_rule_count; ++end) {
      const zeb_serv_team_rule_row& q = zeb_serv_team_rules[end];
      if (q.kind != r.kind || q.first_class != r.first_class || q.last_class != r.last_class ||
          q.margin != r.margin || std::string(q.depends_on) != r.depends_on || std::string(q.measured) != r.measured)
        break;
    }
    std::string placements;
    for (int32_t j = i; j < end; ++j)
      placements += (j == i ? "" : " and ") + std::string(zeb_serv_team_rules[j].in_place ? "in place" : "out of place");
    s << "- " << kind_name(r.kind) << ", " << classes(r) << ", " << placements
      << ": a team kept where its minimum and median took at most " << r.margin
      << " of one thread's; its lengths depend on " << r.depends_on << ".  Measured: " << r.measured << ".\n";
    i = end;
  }
  s << kRecordEnd;
  return s.str();
}

// The document an environment variable names, or "" where it cannot be
// read.
std::string document(const char* variable) {
  const char* path = getenv(variable);
  if (!path) return "";
  std::ifstream f(path);
  std::stringstream all;
  all << f.rdbuf();
  return all.str();
}

std::string reference() { return document("ZEB_TEAM_RULES_DOC"); }

// The block between begin and end in doc, each line's indentation dropped,
// or "" where it is not there.
std::string block_of(const std::string& doc, const char* begin_marker, const char* end_marker) {
  const size_t begin = doc.find(begin_marker), end = doc.find(end_marker);
  if (begin == std::string::npos || end == std::string::npos || end < begin) return "";
  std::istringstream lines(doc.substr(begin, end + strlen(end_marker) - begin));
  std::string got;
  for (std::string line; std::getline(lines, line);) got += line.substr(std::min(line.find_first_not_of(' '), line.size())) + "\n";
  return got;
}

TEST(TeamRulesDoc, TheReferenceListsTheRulesTheServiceHolds) {
  const std::string doc = reference();
  ASSERT_FALSE(doc.empty()) << "ZEB_TEAM_RULES_DOC names no readable reference";
  const std::string want = rules_block();
  EXPECT_EQ(block_of(doc, kRulesBegin, kRulesEnd), want) << "the reference's block should read:\n" << want;
}

TEST(TeamRulesDoc, TheBenchmarksGiveHowEachRuleWasMeasured) {
  const std::string doc = document("ZEB_TEAM_RULES_RECORD");
  ASSERT_FALSE(doc.empty()) << "ZEB_TEAM_RULES_RECORD names no readable document";
  const std::string want = record_block();
  EXPECT_EQ(block_of(doc, kRecordBegin, kRecordEnd), want) << "the benchmarks' block should read:\n" << want;
}

// The service finds a row for every kind with a rule, at every class and
// placement, and none for a batch.
TEST(TeamRulesDoc, EveryClassAndPlacementHasItsRule) {
  for (int32_t kind : {ZEB_SERV_TEAM_FOUR_STEP, ZEB_SERV_TEAM_LARGE_REAL, ZEB_SERV_TEAM_SPLIT, ZEB_SERV_TEAM_BLOCKED})
    for (int32_t in_place : {0, 1})
      for (int32_t cls = ZEB_SERV_CPU_SSE2; cls <= ZEB_SERV_CPU_AVX2; ++cls) {
        const zeb_serv_team_rule_row* r = zeb_serv_team_rule_of(kind, in_place, cls);
        ASSERT_NE(r, nullptr) << kind << " " << in_place << " " << cls;
        EXPECT_EQ(r->kind, kind);
        EXPECT_EQ(r->in_place, in_place);
      }
  EXPECT_EQ(zeb_serv_team_rule_of(ZEB_SERV_TEAM_ANY, 0, ZEB_SERV_CPU_AVX2), nullptr);
}

// "With dynamic adjustment off the large real team follows the thread count
// alone, with at most one member per N points": the team the service plans
// then, for counts and lengths on both sides of each multiple of N, on the
// eight threads the program is given (where the machine has fewer
// processors the library's probe is shown eight).
const bool g_eight_shown = zeb_test::ensure_processors(8);

TEST(TeamRulesDoc, TheLargeRealTeamWithoutDynamicAdjustmentIsAsStated) {
  std::string doc = reference();
  ASSERT_FALSE(doc.empty());
  doc = std::regex_replace(doc, std::regex("\\s+"), " ");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(doc, m,
                                std::regex("With dynamic adjustment off the large real team follows the thread count "
                                           "alone, with at most one member per ([0-9]+) points")));
  const int64_t per_member = std::stoll(m[1]);
  const int32_t dynamic = zeb_serv_get_dynamic();
  zeb_serv_set_dynamic(0);
  const int64_t most = std::min<int64_t>(zeb_serv_domain_max_threads(ZEB_SERV_DOMAIN_FFT), zeb_serv_team_processors());
  ASSERT_EQ(most, 8) << "run with ZEB_NUM_THREADS=8";
  for (int64_t asked : {1, 2, 3, 8, 64})
    for (int64_t points : {per_member - 2, per_member, 2 * per_member - 2, 3 * per_member, 100 * per_member}) {
      const int64_t stated = std::max<int64_t>(1, std::min({asked, points / per_member}));
      EXPECT_EQ(ttl_team_for_points(asked, points), stated) << asked << " " << points;
      const int64_t bounded = std::min(asked, most) < 2 ? 1 : std::min({asked, most, points / per_member});
      for (int32_t in_place : {0, 1})
        EXPECT_EQ(zeb_serv_team_for(ZEB_SERV_TEAM_LARGE_REAL, points, in_place, asked), std::max<int64_t>(1, bounded))
            << asked << " " << points;
    }
  zeb_serv_set_dynamic(dynamic);
}

}  // namespace

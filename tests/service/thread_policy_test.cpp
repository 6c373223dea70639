// Thread counts from the environment and the probed topology.  Both are
// decided once per process, so every case runs in a forked child on a
// synthetic machine.
#include "service/service.h"
#include "tests/service/child.h"
#include "tests/service/fake_machine.h"

#include <gtest/gtest.h>
#include <omp.h>
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

using namespace zeb_test;

namespace {

struct Var { const char* name; const char* value; };

struct Answers {
  int fft = 0, blas = 0, global = 0, packages = 0, per_package = 0, dynamic = 0;
};

const char* const kThreadVars[] = {"ZEB_NUM_THREADS", "ZEB_DOMAIN_NUM_THREADS", "ZEB_DYNAMIC",
                                   "OMP_NUM_THREADS", "HX_MPI_NUMBER_OF_MPI_PROCESSES_PER_NODE",
                                   "HX_MPI_THREAD_LEVEL"};

struct Scenario {
  std::vector<Var> env;
  FakeMachine machine = plain_machine(8);
  int omp_default = 8;      // the runtime's default team size
  bool in_parallel = false; // ask from inside an active parallel region
};

Answers ask(Scenario s, void (*before)() = nullptr) {
  const ChildResult r = run_in_child([&] {
    for (const char* v : kThreadVars) unsetenv(v);
    for (const Var& v : s.env) setenv(v.name, v.value, 1);
    install_fake_machine(&s.machine);
    omp_set_num_threads(s.omp_default);
    if (before) before();
    Answers a;
    auto query = [&] {
      a.fft = zeb_serv_domain_max_threads(2);
      a.blas = zeb_serv_domain_max_threads(1);
      a.global = zeb_serv_domain_max_threads(0);
      a.packages = zeb_serv_num_packages();
      a.per_package = zeb_serv_cores_per_package();
      a.dynamic = zeb_serv_get_dynamic();
    };
    if (s.in_parallel) {
#pragma omp parallel num_threads(2)
#pragma omp master
      query();
    } else {
      query();
    }
    printf("%d %d %d %d %d %d", a.fft, a.blas, a.global, a.packages, a.per_package, a.dynamic);
    return 0;
  });
  Answers a;
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(sscanf(r.output.c_str(), "%d %d %d %d %d %d", &a.fft, &a.blas, &a.global, &a.packages,
                   &a.per_package, &a.dynamic),
            6)
      << r.output;
  return a;
}

struct CountCase {
  std::vector<Var> env;
  int fft, blas;
};

TEST(ThreadPolicy, CountsFromTheEnvironmentOnEightCores) {
  static const std::string too_long(256, '3');
  const CountCase cases[] = {
      {{}, 8, 8},
      {{{"ZEB_NUM_THREADS", "4"}}, 4, 4},
      {{{"ZEB_NUM_THREADS", "16"}}, 8, 8},
      {{{"ZEB_NUM_THREADS", "16"}, {"ZEB_DYNAMIC", "FALSE"}}, 16, 16},
      {{{"ZEB_NUM_THREADS", "16"}, {"ZEB_DYNAMIC", " 'false' "}}, 16, 16},
      {{{"ZEB_NUM_THREADS", "16"}, {"ZEB_DYNAMIC", "False"}}, 8, 8},
      {{{"ZEB_NUM_THREADS", "16"}, {"ZEB_DYNAMIC", "FALSEX"}}, 8, 8},
      {{{"ZEB_NUM_THREADS", "0"}}, 8, 8},
      {{{"ZEB_NUM_THREADS", "-4"}}, 1, 1},
      {{{"ZEB_NUM_THREADS", " 4"}}, 1, 1},
      {{{"ZEB_NUM_THREADS", "4x"}}, 1, 1},
      {{{"ZEB_NUM_THREADS", "99999999999"}, {"ZEB_DYNAMIC", "FALSE"}}, 2147483647, 2147483647},
      {{{"ZEB_NUM_THREADS", too_long.c_str()}}, 8, 8},
      {{{"ZEB_DOMAIN_NUM_THREADS", "ZEB_FFT=2, ZEB_ALL=6"}}, 2, 6},
      {{{"ZEB_DOMAIN_NUM_THREADS", "ZEB_FFT=2x;ZEB_BLAS=3"}}, 1, 3},
      {{{"ZEB_DOMAIN_NUM_THREADS", "\"ZEB_DOMAIN_FFT = 3\" ZEB_FFT=5 ZEB_DOMAIN_BLAS=7"}}, 3, 7},
      {{{"ZEB_DOMAIN_NUM_THREADS", "zeb_fft=2 ZEB_FFT=0 ZEB_ALL=5"}}, 5, 5},
      {{{"ZEB_DOMAIN_NUM_THREADS", "ZEB_ALL=6"}, {"ZEB_NUM_THREADS", "3"}}, 3, 3},
      {{{"ZEB_DOMAIN_NUM_THREADS", "ZEB_FFT"}}, 1, 8},
  };
  for (const CountCase& c : cases) {
    std::string what;
    for (const Var& v : c.env) what += std::string(v.name) + "=[" + v.value + "] ";
    SCOPED_TRACE(what);
    Scenario s;
    s.env = c.env;
    s.omp_default = 8;
    const Answers a = ask(s);
    EXPECT_EQ(a.fft, c.fft);
    EXPECT_EQ(a.blas, c.blas);
  }
}

TEST(ThreadPolicy, WithoutALibraryCountTheRuntimeDefaultApplies) {
  Scenario s;
  s.omp_default = 3;
  EXPECT_EQ(ask(s).fft, 3);
  s.omp_default = 12;
  EXPECT_EQ(ask(s).fft, 8);  // lowered to the cores
}

TEST(ThreadPolicy, InsideAParallelRegion) {
  Scenario s;
  s.env = {{"ZEB_NUM_THREADS", "6"}};
  s.in_parallel = true;
  EXPECT_EQ(ask(s).fft, 1);
  s.env.push_back({"ZEB_DYNAMIC", "false"});
  EXPECT_EQ(ask(s).fft, 6);
}

TEST(ThreadPolicy, DynamicFlagSetBeforeTheEnvironmentIsRead) {
  Scenario s;
  s.env = {{"ZEB_DYNAMIC", "FALSE"}, {"ZEB_NUM_THREADS", "16"}};
  const Answers a = ask(s, [] { zeb_serv_set_dynamic(7); });
  EXPECT_EQ(a.dynamic, 1);
  EXPECT_EQ(a.fft, 8);
  EXPECT_EQ(ask(s).dynamic, 0);
}

TEST(ThreadPolicy, ProcessesOfAnMpiNode) {
  struct Case { std::vector<Var> env; int fft; };
  const Case cases[] = {
      {{{"HX_MPI_NUMBER_OF_MPI_PROCESSES_PER_NODE", "4"}, {"HX_MPI_THREAD_LEVEL", "3"}}, 4},
      {{{"HX_MPI_NUMBER_OF_MPI_PROCESSES_PER_NODE", "4"}, {"HX_MPI_THREAD_LEVEL", "1"}}, 4},
      {{{"HX_MPI_NUMBER_OF_MPI_PROCESSES_PER_NODE", "4"}, {"HX_MPI_THREAD_LEVEL", "0"}}, 1},
      {{{"HX_MPI_NUMBER_OF_MPI_PROCESSES_PER_NODE", "4"}, {"HX_MPI_THREAD_LEVEL", "4"}}, 1},
      {{{"HX_MPI_NUMBER_OF_MPI_PROCESSES_PER_NODE", "4"}, {"HX_MPI_THREAD_LEVEL", "x"}}, 1},
      {{{"HX_MPI_NUMBER_OF_MPI_PROCESSES_PER_NODE", "4"}}, 1},
      {{{"HX_MPI_NUMBER_OF_MPI_PROCESSES_PER_NODE", "32"}, {"HX_MPI_THREAD_LEVEL", "2"}}, 1},
      {{{"HX_MPI_NUMBER_OF_MPI_PROCESSES_PER_NODE", "4x"}, {"HX_MPI_THREAD_LEVEL", "3"}}, 16},
      {{{"HX_MPI_NUMBER_OF_MPI_PROCESSES_PER_NODE", "4"}, {"HX_MPI_THREAD_LEVEL", "0"},
        {"OMP_NUM_THREADS", "20"}}, 16},
      {{{"HX_MPI_NUMBER_OF_MPI_PROCESSES_PER_NODE", "4"}, {"HX_MPI_THREAD_LEVEL", "0"},
        {"ZEB_NUM_THREADS", "6"}}, 6},
      {{{"HX_MPI_NUMBER_OF_MPI_PROCESSES_PER_NODE", "4"}, {"HX_MPI_THREAD_LEVEL", "0"},
        {"ZEB_DYNAMIC", "FALSE"}}, 20},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const Var& v : c.env) what += std::string(v.name) + "=[" + v.value + "] ";
    SCOPED_TRACE(what);
    Scenario s;
    s.env = c.env;
    s.machine = plain_machine(16);
    s.omp_default = 20;
    EXPECT_EQ(ask(s).fft, c.fft);
  }
}

// A launcher that binds each rank to processors of its own: the ranks
// divide only the processors they must share.
TEST(ThreadPolicy, RanksBoundToTheirOwnProcessors) {
  struct Case { const char* per_node; uint64_t allowed; int fft; };
  const Case cases[] = {
      {"2", 0, 8},          // the whole machine: shared by both ranks
      {"2", 0xf, 4},        // a quarter of it: its own
      {"2", 0xff, 8},       // its half: its own
      {"2", 0xfff, 6},      // more than its half: two ranks share it
      {"4", 0xf, 4},
      {"4", 0xfff, 4},      // 12 processors, shared by three ranks
      {"32", 0x1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.per_node) + " ranks, mask " + std::to_string(c.allowed));
    Scenario s;
    s.env = {{"HX_MPI_NUMBER_OF_MPI_PROCESSES_PER_NODE", c.per_node}, {"HX_MPI_THREAD_LEVEL", "3"}};
    s.machine = plain_machine(16);
    s.machine.allowed = c.allowed;
    s.omp_default = 20;
    EXPECT_EQ(ask(s).fft, c.fft);
  }
  Scenario single;
  single.env = {{"HX_MPI_NUMBER_OF_MPI_PROCESSES_PER_NODE", "2"}, {"HX_MPI_THREAD_LEVEL", "0"}};
  single.machine = plain_machine(16);
  single.machine.allowed = 0xf;
  EXPECT_EQ(ask(single).fft, 1);
}

// Two packages of eight cores with two threads each, numbered as the APIC
// identifiers of such a processor are: package, core, thread from high bits down.
FakeMachine two_packages(bool expected_vendor, bool htt) {
  FakeMachine m;
  if (!expected_vendor) m.cpu.vendor = "NotTheVendor";
  m.cpu.leaf1_edx = htt ? 1u << 28 : 0;
  m.cpu.leaf1_ebx = 16u << 16;
  m.cpu.leaf4[0][0] = 7u << 26 | 0x121;  // eight cores per package
  for (int package = 0; package < 2; ++package)
    for (int core = 0; core < 8; ++core)
      for (int thread = 0; thread < 2; ++thread) m.apic.push_back((uint8_t)(package << 4 | core << 1 | thread));
  return m;
}

// Four logical processors per package on a processor too old for leaf 4:
// one core each.
FakeMachine without_leaf4(int processors) {
  FakeMachine m = plain_machine(processors);
  m.cpu.vendor = kTestVendor;
  m.cpu.max_leaf = 2;
  m.cpu.leaf1_edx = 1u << 28;
  m.cpu.leaf1_ebx = 4u << 16;
  return m;
}

// Fifteen single-thread cores in one package on a processor whose leaf 4
// describes no cache (type 0 in its first sub-leaf), so it gives no core
// count: its sixteen logical processors per package count as cores.
FakeMachine empty_leaf4(int processors) {
  FakeMachine m = plain_machine(processors);
  m.cpu.vendor = kTestVendor;
  m.cpu.leaf1_edx = 1u << 28;
  m.cpu.leaf1_ebx = 16u << 16;
  return m;
}

TEST(Topology, CoresAndPackagesFromApicIdentifiers) {
  struct Case { const char* what; FakeMachine machine; int cores, packages, per_package; };
  FakeMachine odd_unpinnable = plain_machine(8);
  odd_unpinnable.unpinnable = 0xaa;
  FakeMachine none_pinnable = plain_machine(8);
  none_pinnable.unpinnable = ~uint64_t(0);
  const Case cases[] = {
      {"two packages", two_packages(true, true), 16, 2, 8},
      {"another vendor", two_packages(false, true), 32, 32, 1},
      {"no HTT", two_packages(true, false), 32, 32, 1},
      {"plain", plain_machine(4), 4, 4, 1},
      {"no leaf 4, one package", without_leaf4(4), 1, 1, 1},
      {"no leaf 4, two packages", without_leaf4(8), 2, 2, 1},
      {"leaf 4 without caches", empty_leaf4(15), 15, 1, 15},
      {"some processors unpinnable", odd_unpinnable, 4, 4, 1},
      {"no processor pinnable", none_pinnable, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario s;
    s.env = {{"ZEB_NUM_THREADS", "64"}};
    s.machine = c.machine;
    const Answers a = ask(s);
    EXPECT_EQ(a.fft, c.cores < 0 ? 64 : c.cores);
    EXPECT_EQ(a.packages, c.packages);
    EXPECT_EQ(a.per_package, c.per_package);
  }
}

// A process restricted to some processors (a container, a scheduler's CPU
// set) counts the physical cores among them, and the count caps an
// explicit one too; packages describe the whole machine and stay unknown.
TEST(Topology, ARestrictedProcessCountsTheCoresItMayUse) {
  struct Case { const char* what; FakeMachine machine; uint64_t allowed; int omp_default; int fft; int beyond_64 = 0; };
  const Case cases[] = {
      {"three of eight", plain_machine(8), 0xe, 8, 3},
      {"three of eight, the runtime's default", plain_machine(8), 0xe, 0, 3},
      {"two threads of two cores and one of a third", two_packages(true, true), 0x1f, 8, 3},
      {"a core of each package", two_packages(true, true), 0x10001, 8, 2},
      {"both threads of one core", two_packages(true, true), 0x3, 8, 1},
      // Processors the probe cannot reach: no count, rather than too low a one.
      {"four seen and four past processor 63", plain_machine(16), 0xf, 8, 32, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario s;
    if (c.omp_default > 0) s.env = {{"ZEB_NUM_THREADS", "32"}};
    s.machine = c.machine;
    s.machine.allowed = c.allowed;
    s.machine.usable_beyond_64 = c.beyond_64;
    s.omp_default = c.omp_default > 0 ? c.omp_default : 8;
    const Answers a = ask(s);
    EXPECT_EQ(a.fft, c.fft);
    EXPECT_EQ(a.packages, -1);
    EXPECT_EQ(a.per_package, -1);
  }
}

// The last three processors this process may use, as `taskset -c 12-14`
// leaves them: 32 threads asked give at most three, at least one.
TEST(ThreadPolicy, RestrictedAffinityOfTheRealMachine) {
  const ChildResult r = run_in_child([] {
    cpu_set_t set, three;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 2;
    if (CPU_COUNT(&set) < 4) return 77;
    CPU_ZERO(&three);
    for (int cpu = CPU_SETSIZE - 1, left = 3; cpu >= 0 && left > 0; --cpu)
      if (CPU_ISSET(cpu, &set)) CPU_SET(cpu, &three), --left;
    if (sched_setaffinity(0, sizeof three, &three) != 0) return 2;
    setenv("ZEB_NUM_THREADS", "32", 1);
    const int fft = zeb_serv_domain_max_threads(2);
    printf("%d threads", fft);
    const bool unknown_packages = zeb_serv_num_packages() == -1 && zeb_serv_cores_per_package() == -1;
    return fft >= 1 && fft <= 3 && unknown_packages ? 0 : 1;
  });
  if (r.exit_code == 77) GTEST_SKIP() << "needs four processors, to hold a child to three of them";
  EXPECT_EQ(r.exit_code, 0) << r.output;
}

TEST(ThreadPolicy, RealMachineTopologyIsPlausible) {
  const ChildResult r = run_in_child([] {
    const int packages = zeb_serv_num_packages(), per_package = zeb_serv_cores_per_package();
    if (packages == -1) return per_package == -1 ? 0 : 1;  // a restricted process
    return packages >= 1 && per_package >= 1 && packages * per_package <= omp_get_num_procs() ? 0 : 1;
  });
  EXPECT_EQ(r.exit_code, 0);
}

}  // namespace

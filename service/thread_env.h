/* The process-wide thread environment: the counts read once from the
 * environment and the processor topology published once by the probe.
 * -1 means unset or undetermined.  Fields are read and written with 32-bit
 * atomic accesses: the lock only orders the one-time fills. */
#ifndef ZEB_SERVICE_THREAD_ENV_H
#define ZEB_SERVICE_THREAD_ENV_H

#include <stdint.h>

typedef struct zeb_serv_thread_env_t {
  int32_t pending;         /* 1 until the environment has been read */
  int32_t global;          /* ZEB_NUM_THREADS, or ZEB_ALL of ZEB_DOMAIN_NUM_THREADS */
  int32_t domain[4];       /* BLAS, FFT, VML, TRAVINO */
  int32_t dynamic;         /* 0 off, 1 on */
  int32_t omp;             /* OMP_NUM_THREADS */
  int32_t mpi_per_node;    /* processes per node */
  int32_t mpi_level;       /* MPI thread level 0..3 */
  int32_t cores;           /* distinct physical cores the process may use */
  int32_t packages;        /* distinct packages (the whole machine only) */
  int32_t cores_per_package;
  int32_t processors;      /* processors the process may use, as probed */
  int32_t system_processors; /* processors the system has */
  int32_t published;       /* 1 once the topology is stored */
} zeb_serv_thread_env_t;

#ifdef __cplusplus
extern "C" {
#endif

extern zeb_serv_thread_env_t zeb_serv_thread_env;

/* The two steps of the lazy initialisation. */
void zeb_serv_read_thread_env(void);
void zeb_serv_topology(void);

#ifdef __cplusplus
}
#endif

#endif

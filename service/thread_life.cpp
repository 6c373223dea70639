#include "service/thread_life.h"

#include <errno.h>

extern "C" int32_t zeb_serv_life_hold(zeb_serv_life* life) {
  pthread_mutexattr_t attr;
  if (pthread_mutexattr_init(&attr) != 0) return -1;
  const bool made = pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST) == 0 &&
                    pthread_mutex_init(&life->mutex, &attr) == 0;
  pthread_mutexattr_destroy(&attr);
  if (made && pthread_mutex_lock(&life->mutex) == 0) return 0;
  if (made) pthread_mutex_destroy(&life->mutex);
  return -1;
}

extern "C" void zeb_serv_life_end(zeb_serv_life* life) {
  pthread_mutex_unlock(&life->mutex);
  pthread_mutex_destroy(&life->mutex);
}

// A robust mutex whose holder ended answers EOWNERDEAD to the next locker;
// unlocked without being made consistent it answers ENOTRECOVERABLE ever
// after.
extern "C" int32_t zeb_serv_life_ended(zeb_serv_life* life) {
  const int r = pthread_mutex_trylock(&life->mutex);
  if (r == EBUSY) return 0;
  if (r == 0 || r == EOWNERDEAD) pthread_mutex_unlock(&life->mutex);
  return 1;
}

extern "C" void zeb_serv_life_destroy(zeb_serv_life* life) { pthread_mutex_destroy(&life->mutex); }

/* The source of a plugin that carries the library from its archive and
 * exports nothing of its own: its link (CMakeLists.txt) brings in every
 * object of libzeb.a, as a program's plugin built on the archive would. */

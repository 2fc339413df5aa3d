/* The start of a process and nothing else, for bench/big-folders.sh: an empty C
 * program, the same start as bench/floor.c's. */
int main(void) { return 0; }

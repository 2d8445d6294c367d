/* nothing: a program that does nothing, linked dynamically as the
 * suite's programs are: what starting and ending a process costs, in
 * time and in peak memory, below everything measured. */
int main(void) { return 0; }

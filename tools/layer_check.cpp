// Linked with every object of one layer library and only the layers below it:
// if that layer calls into a layer above it, this program does not link.
int main() { return 0; }

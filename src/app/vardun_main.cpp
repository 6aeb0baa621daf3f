// Vardun: repairs a card database after a storage error.
#include "restore/vardun_program.h"

int main() { restore::VardunMain(); }

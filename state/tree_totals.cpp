/*
 * Defines the one set of totals that the whole program shares.
 */
#include "state/tree_totals.h"

TreeTotals tree_totals;

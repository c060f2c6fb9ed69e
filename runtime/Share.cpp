#include "runtime/Share.h"

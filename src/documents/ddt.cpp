#include "documents/ddt.h"

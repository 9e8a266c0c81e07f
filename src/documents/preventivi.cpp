#include "documents/preventivi.h"

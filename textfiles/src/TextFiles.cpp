#include "miravesk/TextFiles.h"

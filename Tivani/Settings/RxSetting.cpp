#include "Tivani/Settings/RxSetting.h"

#include "BaseCalss/model/PlanCopy.h"

qint64 CPlanCopy::s_nLimit = 0;
QString CPlanCopy::s_strLastError;

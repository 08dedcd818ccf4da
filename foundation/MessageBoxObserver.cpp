#include "foundation/MessageBoxObserver.h"

CMessageBoxObserver::~CMessageBoxObserver() = default;

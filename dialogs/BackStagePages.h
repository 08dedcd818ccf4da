#pragma once

// Registers the backstage's page classes and the start page with the frame (by class name
// and a factory that makes the page with its controls filled).
#include <QString>
#include <QWidget>

#include <functional>

using FBackStageRegister = std::function<void(const QString& strClassName, std::function<QWidget*(QWidget*)>)>;

void RegisterBackStagePages(const FBackStageRegister& fnRegister);

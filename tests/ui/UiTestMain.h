// main() for a window test: the environment is pinned and the application
// object built exactly as the program builds it, before the test runs.
#pragma once

#include <QTest>

#include "AccessibleInterfaces.h"
#include "Runtime.h"
#include "TApplication.h"
#include "UiTestSupport.h"

#define CALC_UI_TEST_MAIN(Classe)                  \
    int main(int argc, char** argv) {              \
        PreparerEnvironnementDeTest();             \
        InitialiserRuntime();                      \
        TApplication application(argc, argv);      \
        InstallerAccessibilite();                  \
        Observateur observateur;                   \
        Classe test;                               \
        return QTest::qExec(&test, argc, argv);    \
    }

/*
 * Starts the program: runtime and platform are set up before the application object exists, and
 * Form1 is created inside Run.
 */
#include "AccessibleInterfaces.h"
#include "Platform.h"
#include "Runtime.h"
#include "TApplication.h"
#include "Unit1.h"

int main(int argc, char* argv[]) {
    InitialiserRuntime();
    ChoisirPlateforme();
    TApplication application(argc, argv);
    InstallerAccessibilite();
    return application.Run([] {
        Application->Initialize();
        Application->CreateForm(Form1);
    });
}

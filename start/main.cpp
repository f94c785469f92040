/*
 * Prepares runtime and platform before constructing the application, then leaves form creation to
 * a callback handed to Run.
 */
#include "AccessibleInterfaces.h"
#include "Platform.h"
#include "Runtime.h"
#include "TApplication.h"
#include "Unit1.h"

int main(int argc, char* argv[]) {
    InitializeRuntime();
    ChoosePlatform();
    TApplication application(argc, argv);
    InstallAccessibility();
    // Run's result becomes the process exit code.
    return application.Run([] {
        Application->Initialize();
        Application->CreateForm(Form1);
    });
}

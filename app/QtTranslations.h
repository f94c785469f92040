// Qt's own texts (the display's editing menu) in the user's language, as the
// platform's menus are. Loaded the first time they are needed, not at start-up.
#pragma once

void LoadQtTranslations();

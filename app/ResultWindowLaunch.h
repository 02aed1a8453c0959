#pragma once

// Lets the main window's Start open the result window for its search.
void InstallResultWindowFactory();

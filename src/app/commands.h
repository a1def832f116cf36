#pragma once
// Small commands of the main window: view shortcuts, filters, scope, details, help boxes, close request.
#include "app/app.h"

namespace sky {

// "Clear filters": "All bands", status "All", search emptied, then a refresh.
void clearFilters(App& app);

// "All historical data": the scope reset, status "All", then a refresh.
void allHistoricalData(App& app);

// The scope button and "Comparison scope / manage events...": the dialog, then on a new scope the
// caption, status "All" and a refresh.
void changeScope(App& app);

// The "Station QSO log" and "Find New Initials" shortcuts.
void showLog(App& app);
void showTargets(App& app);

// "Selected details": the selected row, one "header: cell" line per column.
void showDetails(App& app);

// The information boxes of the Help menu and button.
void quickHelp(App& app);
void about(App& app);

// Opens a document installed beside the program ("Skyrill_Operating_Guide.pdf",
// "Skyrill_Data_Sources.html").
void openLocalDoc(App& app, const std::string& fileName);

// The close request ("Exit" and the window's close box): true when the window may close, which with
// unsaved changes needs a Yes to "Exit without saving new in-memory imports?".
bool closeRequest(App& app);

}  // namespace sky

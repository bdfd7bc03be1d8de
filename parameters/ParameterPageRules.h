// What the parameter page does to the project when parameters arrive (read from a drive, loaded
// from a file) and when a value is entered, without the window: the row list, the defaults, and
// the special cases of 15-06.
#pragma once

#include <cstdint>

#include "parameters/ParameterView.h"
#include "project/ProjectData.h"

namespace fv::parameters {

// After a Read: the full row list of a parameter project (a comparison becomes one, its view
// starts at the top) and the model's defaults, settings included.
void AfterParametersRead(ProjectData& project, Navigation& view);
// After a parameter file was loaded: the defaults of its model; the loaded settings stay.
void AfterParametersLoaded(ProjectData& project);

// String of the refusal when a row is not editable: 6020 for 15-06 (written only online), 6019
// for the read-only rows.
int NotEditableTextId(int group, int index);

// An entered value goes to the linked drive when online editing is on, except 0 for 15-06,
// which asks the drive for nothing.
bool SendsOnlineWrite(int group, int index, std::int32_t value);
// Offline, the value becomes the project's setting and the project is modified.
void StoreEnteredValue(ProjectData& project, int group, int index, std::int32_t value);

}  // namespace fv::parameters

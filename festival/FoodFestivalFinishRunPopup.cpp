#include "festival/FoodFestivalFinishRunPopup.h"

void FoodFestivalFinishRunPopup::Initialize(int32_t, const Pelmora::Models::FoodFestivalFinishRun&) {}
void FoodFestivalFinishRunPopup::OnContinueButtonClick() {}
std::string FoodFestivalFinishRunPopup::FormatTotalTime(int32_t) { return {}; }

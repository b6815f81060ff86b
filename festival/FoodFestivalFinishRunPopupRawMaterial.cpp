#include "festival/FoodFestivalFinishRunPopupRawMaterial.h"

void FoodFestivalFinishRunPopupRawMaterial::Initialize(const Pelmora::Models::FoodFestivalRawMaterialCount&) {}

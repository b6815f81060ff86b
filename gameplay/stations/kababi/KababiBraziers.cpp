/*
 * Lights the coals and starts the first free brazier for each food button, and looks over the
 * braziers again after a drop to see whether the coals may go out. Apart from that, a coroutine
 * begun in Start darkens the coals after a short wait and only then enables their sound source.
 */
#include "gameplay/stations/kababi/KababiBraziers.h"

void KababiBraziers::Start() { StartCoroutine(PutCoalsOut()); }

engine::Routine KababiBraziers::PutCoalsOut() {
    co_await engine::WaitForSeconds{CoalsOutSeconds};
    ShowCoals(false);
    if (_coalAudioSource) {
        _coalAudioSource->SetEnabled(true);
    }
}

void KababiBraziers::ShowCoals(bool shown) {
    if (_glowingCoals) {
        _glowingCoals->SetActive(shown);
    }
}

void KababiBraziers::StartOnFreeBrazier(int32_t cookableIndex) {
    // The coals light up before the search, so they glow even when no brazier is free and nothing
    // starts cooking.
    ShowCoals(true);
    // A brazier counts by its own flag: the places beyond the capacity are switched off.
    for (auto& brazier : _braziers) {
        if (brazier && brazier->gameObject().activeSelf() && !brazier->IsOccupied()) {
            brazier->StartCooking(cookableIndex);
            return;
        }
    }
}

void KababiBraziers::OnKababKoobidehClick() { StartOnFreeBrazier(KababKoobidehCookable); }
void KababiBraziers::OnTomatoClick() { StartOnFreeBrazier(TomatoCookable); }
void KababiBraziers::OnJujehKababClick() { StartOnFreeBrazier(JujehKababCookable); }
void KababiBraziers::OnKababBargClick() { StartOnFreeBrazier(KababBargCookable); }

void KababiBraziers::OnSuccessfulDrop() {
    // One occupied active brazier is enough to keep the coals lit. For them to go out with the
    // last item, its brazier must already report itself free when this runs.
    bool anyOccupied = false;
    for (auto& brazier : _braziers) {
        if (brazier && brazier->gameObject().activeSelf() && brazier->IsOccupied()) {
            anyOccupied = true;
            break;
        }
    }
    ShowCoals(anyOccupied);
}

#pragma once
class TVazozodarir_OperationDocuFrm;

// Where the clerk types first as a document window opens: the first box of a new bill's header,
// the lines of a stored bill (on a cell that takes typing when any does). A key typed before any
// click lands there, or is answered there (a closed bill's lines refuse it in words).
void PlaceOpeningFocus(TVazozodarir_OperationDocuFrm &doc);

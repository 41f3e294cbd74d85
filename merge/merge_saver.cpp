/*
 * Keeps one record as JSON, read and written through the same path, which both operations ask for
 * anew each time.
 */
#include "merge/merge_saver.h"

#include "platform/files.h"

namespace farm {

std::string MergeSaver::Path() {
    return engine::default_content_folder().string() + "SaveMergeObjects";
}

void MergeSaver::LoadField() {
    _object = engine::json::read<Object>(engine::read_file(Path()));
}

void MergeSaver::SaveField() {
    engine::write_file_atomic(Path(), engine::json::write(_object, false));
}

}  // namespace farm

namespace brimwell {
const char* version() {
    return BRIMWELL_VERSION;
}
}  // namespace brimwell

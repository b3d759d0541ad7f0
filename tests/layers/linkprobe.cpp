// Linked with every object of the layers it probes, and with nothing more
// than they link themselves.
int main() {
    return 0;
}

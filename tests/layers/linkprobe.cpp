// Linked with every object of the operations and without Qt Widgets.
int main() {
    return 0;
}
